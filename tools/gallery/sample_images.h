#pragma once

#include <QString>

namespace gallery {

// URLs of small generated pictures (avatars, a banner) and a one-page PDF
// ("lecture_notes.pdf") served from a loopback
// server the gallery runs, so pages can show network images without leaving
// the machine. The server (https, its certificate trusted for this run) starts on first use and stops with
// stopSampleImages().
QString sampleImageUrl(const QString &name);
void stopSampleImages();

} // namespace gallery
