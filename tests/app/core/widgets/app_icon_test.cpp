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

} // namespace
