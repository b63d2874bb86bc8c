/*
 * Checks AppIcon, which loads an SVG asset and renders it to a QImage. The size hint is the square
 * side unless a width and height are given. An optional colour replaces the drawn colours and
 * leaves transparent areas transparent, and a missing path makes loaded() false. QImage::cacheKey
 * shows that render reuses one image per pixel ratio and colour, and draws a new one after
 * setColor, setPath or a new ratio.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "core/widgets/app_icon.h"
#include "support/widgets_test_support.h"

namespace {

TEST_F(WidgetsTest, IconBoxAndTint) {
    AppIcon square("assets/icons/favourite_filled.svg", AppIconSource::asset, 24);
    AppIcon wide("assets/icons/favourite_filled.svg", AppIconSource::asset, 24, std::nullopt, 62, 52);
    EXPECT_EQ(square.sizeHint(), QSize(24, 24));
    EXPECT_EQ(wide.sizeHint(), QSize(62, 52));
    EXPECT_EQ(wide.render().size(), QSize(62, 52));
    EXPECT_TRUE(square.loaded());

    AppIcon tinted("assets/icons/favourite_filled.svg", AppIconSource::asset, 24, QColor::fromRgba(0xFF754FFE));
    const QImage image = tinted.render();
    const QColor centre = image.pixelColor(12, 12);
    EXPECT_EQ(centre.rgb(), QColor::fromRgba(0xFF754FFE).rgb());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // alpha kept outside the heart
    EXPECT_EQ(square.render().pixelColor(12, 12).rgb(), QColor(Qt::black).rgb());  // own colours

    AppIcon missing("assets/icons/none.svg", AppIconSource::asset, 24);
    EXPECT_FALSE(missing.loaded());
}

// The SVG is drawn once per pixel ratio and colour: painting again shares
// the picture, and a new colour, path or ratio draws a new one.
TEST_F(WidgetsTest, IconPictureIsDrawnOncePerRatioAndColour) {
    AppIcon icon("assets/icons/favourite_filled.svg", AppIconSource::asset, 24, QColor(Qt::red));
    const QImage first = icon.render(1.0);
    // An equal cache key means the same image data came back, with no new drawing.
    EXPECT_EQ(icon.render(1.0).cacheKey(), first.cacheKey());

    const QImage doubled = icon.render(2.0);
    EXPECT_NE(doubled.cacheKey(), first.cacheKey());
    // At ratio 2.0 the 24-pixel icon becomes 48 by 48 device pixels, so (24,24) below is its
    // centre.
    EXPECT_EQ(doubled.size(), QSize(48, 48));

    icon.setColor(QColor(Qt::blue));
    const QImage blue = icon.render(2.0);
    EXPECT_NE(blue.cacheKey(), doubled.cacheKey());
    EXPECT_EQ(blue.pixelColor(24, 24).rgb(), QColor(Qt::blue).rgb());

    icon.setPath(QStringLiteral("assets/icons/play.svg"));
    const QImage play = icon.render(2.0);
    EXPECT_NE(play.cacheKey(), blue.cacheKey());
    EXPECT_NE(play, blue);
}

} // namespace
