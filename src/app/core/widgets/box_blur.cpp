/*
 * Blurs a premultiplied image in place with sliding-window averages. blurLines copies one row or
 * column into a buffer, then slides a window of 2*radius+1 pixels along it, adding the pixel that
 * enters and removing the one that leaves, so a pass costs the same at any radius.
 */
#include "core/widgets/box_blur.h"

#include <vector>

namespace {

// One box blur of `radius` along each row (or column) of premultiplied pixels.
void blurLines(QImage &image, int radius, bool alongRows) {
    const int lines = alongRows ? image.height() : image.width();
    const int length = alongRows ? image.width() : image.height();
    const int window = 2 * radius + 1;
    // The buffer keeps the unblurred values, since results are written back into the image while
    // the window moves.
    std::vector<quint32> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb & {
            return reinterpret_cast<QRgb *>(image.scanLine(alongRows ? l : i))[alongRows ? i : l];
        };
        for (int i = 0; i < length; ++i) line[size_t(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length) return;
            const quint32 p = line[size_t(i)];
            sum[0] += sign * int(qAlpha(p));
            sum[1] += sign * int(qRed(p));
            sum[2] += sign * int(qGreen(p));
            sum[3] += sign * int(qBlue(p));
        };
        // Pre-fills the window from -radius up to radius-1, and out-of-range indices add nothing.
        // With radius 1, pixel 0 becomes the sum of pixels 0 and 1 divided by 3.
        for (int i = -radius; i < radius; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

} // namespace

void boxBlur(QImage &image, int radius) {
    if (radius <= 0 || image.isNull()) return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        blurLines(image, radius, true);
        blurLines(image, radius, false);
    }
}
