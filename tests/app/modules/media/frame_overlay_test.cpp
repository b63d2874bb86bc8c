#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "modules/media/frame_overlay.h"

namespace {

// A frame of every shade: no two neighbouring pixels alike, some clear.
QImage testFrame(QSize size) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = (x + y) % 7 == 0 ? 0 : 255;
            const QColor colour(QColor::fromRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * y) % 256, alpha));
            frame.setPixel(x, y, qPremultiply(colour.rgba()));
        }
    return frame;
}

QImage picture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    return image;
}

// The largest difference of one channel between two images of a size.
int largestDifference(const QImage &a, const QImage &b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

struct OverlayCase {
    std::string name;
    QSize size;
    FrameOverlay overlay;
};

// The overlay laid over a frame gives what painting it over the frame
// gives, fills and pictures in their order, over any part of any width (the
// lines' ends are drawn apart from their middles); the frame stays as it was.
TEST(FrameOverlayTest, ComposedFramesLookAsTheOverlayPaintedOverTheFrame) {
    const QRgb dim = qPremultiply(qRgba(0, 0, 0, 128));
    const QRgb tint = qPremultiply(qRgba(200, 40, 90, 77));
    const std::vector<OverlayCase> cases = {
        {"a fill over the whole frame", QSize(64, 36), {{{QRect(0, 0, 64, 36), dim, {}}}}},
        {"a fill over part, odd widths", QSize(67, 21), {{{QRect(3, 2, 57, 15), tint, {}}}}},
        {"a fill beyond the frame", QSize(40, 20), {{{QRect(-5, 10, 90, 30), dim, {}}}}},
        {"pictures alone", QSize(50, 30), {{{QRect(4, 4, 20, 12), 0, picture(QSize(20, 12), Qt::white)},
                                            {QRect(40, 20, 16, 16), 0, picture(QSize(16, 16), QColor(0, 90, 200, 160))}}}},
        {"a fill, a picture, a fill over it", QSize(48, 32), {{{QRect(0, 0, 48, 32), dim, {}},
                                                              {QRect(10, 6, 24, 18), 0, picture(QSize(24, 18), Qt::white)},
                                                              {QRect(12, 8, 30, 10), tint, {}}}}},
    };
    for (const OverlayCase &test : cases) {
        SCOPED_TRACE(test.name);
        const QImage frame = testFrame(test.size);
        const QImage before = frame.copy();
        QImage composed(test.size, QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::green);
        composeFrame(frame.constBits(), composed.bits(), test.size, std::size_t(frame.bytesPerLine()), test.overlay);

        QImage expected = frame.copy();
        {
            QPainter painter(&expected);
            for (const FrameOverlay::Layer &layer : test.overlay.layers) {
                if (layer.image.isNull())
                    painter.fillRect(layer.rect, QColor::fromRgba(qUnpremultiply(layer.fill)));
                else
                    painter.drawImage(layer.rect.topLeft(), layer.image);
            }
        }
        EXPECT_LE(largestDifference(composed, expected), 1);
        EXPECT_EQ(largestDifference(frame, before), 0);
    }
}

// Pictures alone are laid where they lie and nowhere else: that part of the
// copy is the frame with them over it, the rest of it is left untouched
// (the frame goes there as it is).
TEST(FrameOverlayTest, PicturesAloneAreLaidOnlyWhereTheyLie) {
    const QSize size(61, 33);
    const FrameOverlay overlay{{{QRect(3, 5, 20, 12), 0, picture(QSize(20, 12), Qt::white)},
                                {QRect(50, 25, 16, 16), 0, picture(QSize(16, 16), QColor(0, 90, 200, 160))}}};
    const QRegion area = picturesArea(overlay, size);
    EXPECT_EQ(area, QRegion(3, 5, 20, 12) + QRegion(50, 25, 11, 8));
    const QImage frame = testFrame(size);
    QImage composed(size, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::green);
    composePictures(frame.constBits(), composed.bits(), size, std::size_t(frame.bytesPerLine()), overlay, area);

    QImage expected = frame.copy();
    {
        QPainter painter(&expected);
        for (const FrameOverlay::Layer &layer : overlay.layers) painter.drawImage(layer.rect.topLeft(), layer.image);
    }
    int wrongInside = 0;
    int touchedOutside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb got = composed.pixel(x, y);
            if (area.contains(QPoint(x, y))) {
                const QRgb want = expected.pixel(x, y);
                if (std::abs(qRed(got) - qRed(want)) > 1 || std::abs(qGreen(got) - qGreen(want)) > 1 ||
                    std::abs(qBlue(got) - qBlue(want)) > 1 || std::abs(qAlpha(got) - qAlpha(want)) > 1)
                    ++wrongInside;
            } else if (got != QColor(Qt::green).rgba()) {
                ++touchedOutside;
            }
        }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(touchedOutside, 0);
}

} // namespace
