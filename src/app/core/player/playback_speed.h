#pragma once

#include <QList>
#include <QString>

// The rates the settings sheet offers, slowest first.
inline const QList<double> kPlaybackSpeeds{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

bool isNormalSpeed(double rate);

// The rate as a decimal number followed by "x", always with a fraction:
// "0.5x", "1.25x", "2.0x". Western digits in both languages.
QString playbackSpeedText(double rate);
