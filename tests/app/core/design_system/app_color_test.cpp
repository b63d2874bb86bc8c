/*
 * Checks each colour of the light palette against its expected ARGB value and that every one is
 * fully opaque.
 */
#include <gtest/gtest.h>

#include "core/design_system/app_color.h"

namespace {

TEST(AppColorTest, EveryColourHasItsValueAndIsOpaque) {
    const LightAppColor c;
    const std::pair<QColor, QRgb> table[] = {
        {c.primary(), 0xFF754FFE}, {c.black(), 0xFF000000},   {c.white(), 0xFFFFFFFF},   {c.gray100(), 0xFFF4F2F2},
        {c.gray200(), 0xFFEDEBEB}, {c.gray300(), 0xFFE0DEDE}, {c.gray400(), 0xFFDCD9D9}, {c.gray500(), 0xFFCCC8C8},
        {c.gray600(), 0xFFBDBBBB}, {c.gray650(), 0xFF9C9C9C}, {c.gray700(), 0xFF767575}, {c.gray800(), 0xFF474747},
        {c.gray900(), 0xFF212121},
        {c.error(), 0xFFFF0000},   {c.green(), 0xFF00AA33},   {c.warning(), 0xFFFFBF00}, {c.effect(), 0xFFE8E8E8},
        {c.categories(), 0xFFF9F9F9},
    };
    for (const auto &[colour, argb] : table) {
        // The expected value prints in hex on failure, as the table writes it. The alpha check
        // below catches any colour built without full opacity.
        EXPECT_EQ(colour.rgba(), argb) << std::hex << argb;
        EXPECT_EQ(colour.alpha(), 255);
    }
}

}  // namespace
