#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "core/widgets/box_blur.h"

namespace {

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

int alphaAt(const QImage &image, int x, int y) {
    return qAlpha(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
}

// A square of colour spreads evenly to all four sides by about three radii,
// keeps its colour where it is opaque enough to tell, and fades with the
// distance; the total ink stays (less what the integer division drops).
TEST(BoxBlurTest, ASquareSpreadsEvenlyAndFadesWithDistance) {
    QImage image = transparentImage(41, 41);
    for (int y = 17; y <= 23; ++y)
        for (int x = 17; x <= 23; ++x)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = qRgba(200, 0, 0, 200);
    boxBlur(image, 2);

    const int centre = alphaAt(image, 20, 20);
    EXPECT_GT(centre, 100);
    EXPECT_LT(centre, 200);
    for (int d = 1; d <= 12; ++d) {
        SCOPED_TRACE(d);
        const int right = alphaAt(image, 20 + d, 20);
        EXPECT_EQ(right, alphaAt(image, 20 - d, 20));
        // Rows are blurred before columns: the integer division may leave
        // one level between them.
        EXPECT_NEAR(right, alphaAt(image, 20, 20 + d), 1);
        EXPECT_EQ(alphaAt(image, 20, 20 + d), alphaAt(image, 20, 20 - d));
        EXPECT_LE(right, alphaAt(image, 20 + d - 1, 20));
    }
    // The square reaches 3 from the centre, three passes of 2 add 6: nothing
    // lies further out.
    EXPECT_GT(alphaAt(image, 27, 20), 0);
    EXPECT_EQ(alphaAt(image, 30, 20), 0);
    EXPECT_EQ(alphaAt(image, 30, 30), 0);
    const QRgb middle = reinterpret_cast<const QRgb *>(image.constScanLine(20))[20];
    EXPECT_EQ(qRed(middle), qAlpha(middle));
    EXPECT_EQ(qGreen(middle), 0);

    long total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) total += alphaAt(image, x, y);
    EXPECT_NEAR(double(total), 49.0 * 200, 49.0 * 200 * 0.1);
}

// Outside the image is transparent: an opaque image fades at its edges, not
// in its middle; radius 0 leaves it as it was.
TEST(BoxBlurTest, TheEdgesFadeAsIfTransparentBeyondAndRadiusZeroChangesNothing) {
    QImage image = transparentImage(30, 30);
    image.fill(QColor(0, 0, 0, 255));
    const QImage before = image;
    boxBlur(image, 0);
    EXPECT_EQ(image, before);

    boxBlur(image, 1);
    EXPECT_EQ(alphaAt(image, 15, 15), 255);
    EXPECT_LT(alphaAt(image, 0, 15), 200);
    EXPECT_LT(alphaAt(image, 0, 0), alphaAt(image, 0, 15));
}

} // namespace
