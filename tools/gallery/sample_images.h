#pragma once

#include <QString>

#include "state/providers.h"

namespace gallery {

// URLs of small generated pictures (avatars, a banner) and a one-page PDF
// ("lecture_notes.pdf") served from a loopback
// server the gallery runs, so pages can show network images without leaving
// the machine. The server (https, its certificate trusted for this run) starts on first use and stops with
// stopSampleImages().
QString sampleImageUrl(const QString &name);
void stopSampleImages();

// The pictures' cache of a page's container, timed by the real clock: the
// page's own clock stands still while the gallery waits for its pictures,
// so a request a busy machine lost would otherwise never end.
state::Override picturesOnRealTime();

} // namespace gallery
