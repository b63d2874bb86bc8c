/*
 * Compares a rate with normal speed within a tolerance and formats a rate as decimal text followed
 * by "x".
 */
#include "core/player/playback_speed.h"

#include <cmath>

bool isNormalSpeed(double rate) {
    return std::abs(rate - 1.0) < 1e-9;
}

QString playbackSpeedText(double rate) {
    QString text = QString::number(rate, 'g', 12);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}
