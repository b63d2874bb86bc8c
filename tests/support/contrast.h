#pragma once

#include <cmath>

#include <QColor>
#include <QImage>
#include <QPoint>

// Colour contrast as the accessibility guidelines reckon it: relative
// luminance in linear light, the ratio from 1:1 to 21:1.
namespace norvelanta::test {

inline double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text drawn in `image` with the ground it stands on (the
// pixel at `groundAt`): its inkiest pixel against the ground, which is the
// text's own colour where a stroke is wider than its smoothed edge.
inline double textContrast(const QImage &image, QPoint groundAt = {0, 0}) {
    const QColor ground = image.pixelColor(groundAt);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), ground));
    return best;
}

} // namespace norvelanta::test
