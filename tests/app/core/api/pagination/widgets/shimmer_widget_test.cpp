/*
 * Renders a shimmer box at fixed band phases and checks its pixels, then checks that its animation
 * runs only while the widget is shown.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "core/api/pagination/widgets/shimmer_widget.h"

namespace {

// Paints the widget offscreen onto a transparent image, then converts out of premultiplied form so
// qRed reads the colour itself rather than the colour scaled by alpha.
QImage rendered(QWidget &w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(ShimmerWidgetTest, ABoxOfItsSizeSweptByTheGreyBandWhileShown) {
    ShimmerWidget box(120, 40);
    EXPECT_EQ(box.size(), QSize(120, 40));
    EXPECT_FALSE(box.animating());

    box.setPhase(0.5); // the band's brightest line crosses the middle
    QImage image = rendered(box);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner";
    const QRgb middle = image.pixel(60, 20);
    EXPECT_NEAR(qAlpha(middle), 255, 3);
    EXPECT_NEAR(qRed(middle), 0xDB, 2);

    box.setPhase(0.0); // the band has not reached the box yet
    image = rendered(box);
    const QRgb base = image.pixel(60, 20);
    // Away from the band the fill keeps the same red but only alpha 0x33.
    EXPECT_NEAR(qAlpha(base), 0x33, 2);
    EXPECT_NEAR(qRed(base), 0xDB, 2);

    box.show();
    EXPECT_TRUE(box.animating());
    box.hide();
    EXPECT_FALSE(box.animating());
}

} // namespace
