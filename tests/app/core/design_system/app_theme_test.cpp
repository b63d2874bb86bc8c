#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "core/design_system/app_fonts.h"
#include "core/design_system/app_theme.h"

namespace {

class OtherExtension final : public ThemeExtension {};

TEST(AppColorTest, EveryColourHasItsValueAndIsOpaque) {
    const LightAppColor c;
    const std::pair<QColor, QRgb> table[] = {
        {c.primary(), 0xFF754FFE}, {c.black(), 0xFF000000},   {c.white(), 0xFFFFFFFF},   {c.gray100(), 0xFFF4F2F2},
        {c.gray200(), 0xFFEDEBEB}, {c.gray300(), 0xFFE0DEDE}, {c.gray400(), 0xFFDCD9D9}, {c.gray500(), 0xFFCCC8C8},
        {c.gray600(), 0xFFBDBBBB}, {c.gray650(), 0xFF9C9C9C}, {c.gray700(), 0xFF767575}, {c.gray800(), 0xFF474747},
        {c.error(), 0xFFFF0000},   {c.green(), 0xFF00AA33},   {c.warning(), 0xFFFFBF00}, {c.effect(), 0xFFE8E8E8},
        {c.categories(), 0xFFF9F9F9},
    };
    for (const auto &[colour, argb] : table) {
        EXPECT_EQ(colour.rgba(), argb) << std::hex << argb;
        EXPECT_EQ(colour.alpha(), 255);
    }
}

TEST(AppTextStyleTest, EveryStyleHasItsSizeWeightFamilyAndColour) {
    struct Row {
        const TextStyle &style;
        qreal size;
        int weight;
    };
    const Row table[] = {
        {AppTextStyle::workSans12pxRegular(), 12, 400},  {AppTextStyle::workSans14pxRegular(), 14, 400},
        {AppTextStyle::workSans14pxMedium(), 14, 500},   {AppTextStyle::workSans14pxBold(), 14, 700},
        {AppTextStyle::workSans16pxRegular(), 16, 400},  {AppTextStyle::workSans16pxSemibold(), 16, 600},
        {AppTextStyle::workSans20pxSemibold(), 20, 600}, {AppTextStyle::workSans28pxRegular(), 28, 400},
        {AppTextStyle::workSans28pxSemibold(), 28, 600}, {AppTextStyle::workSans48pxSemiBold(), 48, 600},
    };
    for (const Row &row : table) {
        EXPECT_EQ(row.style.size, row.size);
        EXPECT_EQ(row.style.weight, row.weight);
        EXPECT_EQ(row.style.family, "WorkSans");
        EXPECT_EQ(row.style.color.rgba(), 0xFF000000u);
        EXPECT_EQ(row.style.font().pixelSize(), qRound(row.size));
        EXPECT_EQ(row.style.font().weight(), row.weight);
    }
    // Shared styles are built once and copies leave them alone.
    EXPECT_EQ(&AppTextStyle::workSans14pxBold(), &AppTextStyle::workSans14pxBold());
    const TextStyle red = AppTextStyle::workSans14pxBold().withColor(Qt::red);
    EXPECT_EQ(red.color, QColor(Qt::red));
    EXPECT_EQ(AppTextStyle::workSans14pxBold().color.rgba(), 0xFF000000u);
}

TEST(AppFontsTest, WorkSansAndTheArabicFallbackAreLoaded) {
    ASSERT_TRUE(AppFonts::load());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Work Sans"));
    EXPECT_TRUE(families.contains("Noto Sans Arabic"));
    const QStringList used = AppTextStyle::workSans14pxRegular().font().families();
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used.last(), "Noto Sans Arabic");
}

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
