#include <limits>

#include <gtest/gtest.h>

#include "core/design_system/app_theme.h"

namespace {

class OtherExtension final : public ThemeExtension {};

TEST(AppColorsExtensionTest, LerpSwitchesPalettesAtHalfWay) {
    const AppColorsExtension self(std::make_shared<LightAppColor>());
    const AppColorsExtension other(std::make_shared<LightAppColor>());
    EXPECT_EQ(self.lerp(&other, 0.49).colorsPointer(), self.colorsPointer());
    EXPECT_EQ(self.lerp(&other, 0.5).colorsPointer(), other.colorsPointer());
    EXPECT_EQ(self.lerp(&other, 1.0).colorsPointer(), other.colorsPointer());
    EXPECT_EQ(self.lerp(&other, std::numeric_limits<double>::quiet_NaN()).colorsPointer(), other.colorsPointer());
    const OtherExtension stranger;
    EXPECT_EQ(self.lerp(&stranger, 1.0).colorsPointer(), self.colorsPointer());
    EXPECT_EQ(self.lerp(nullptr, 1.0).colorsPointer(), self.colorsPointer());
}

TEST(AppThemeTest, LightThemeCarriesThePaletteAndTheButtonThemes) {
    const AppThemeData a = AppTheme::lightTheme();
    const AppThemeData b = AppTheme::lightTheme();
    // The same palette object every time.
    EXPECT_EQ(AppThemeExtension::appColorsExtension(a).colorsPointer(),
              AppThemeExtension::appColorsExtension(b).colorsPointer());
    EXPECT_EQ(a.styleSheet, b.styleSheet);
    EXPECT_EQ(a.primaryColor.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.scaffoldBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(a.appBar.height, 56);
    EXPECT_EQ(a.appBar.titleStyle, AppTextStyle::workSans16pxSemibold());
    EXPECT_EQ(a.filledButton.textStyle, AppTextStyle::workSans20pxSemibold());
    EXPECT_EQ(a.filledButton.background.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.filledButton.foreground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(a.filledButton.cornerRadius, 10);
    EXPECT_EQ(a.textButton.textStyle, AppTextStyle::workSans16pxSemibold());
    EXPECT_EQ(a.textButton.foreground.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.outlinedButton.borderWidth, 1.5);
    EXPECT_EQ(a.outlinedButton.borderColor.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.outlinedButton.padding, QMargins(0, 18, 0, 18));
    EXPECT_EQ(a.bottomNavigation.unselectedColor.rgba(), 0xFF767575u);
    EXPECT_EQ(a.slider.overlay.alpha(), 0x66);
    EXPECT_EQ(a.slider.inactiveTrack.rgba(), 0xFFE0DEDEu);
}

}  // namespace
