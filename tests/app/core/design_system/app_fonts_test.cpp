/*
 * Loads the bundled fonts and checks that both families are registered. It also checks that a text
 * style's font lists the Arabic family last, as its fallback.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "core/design_system/app_fonts.h"
#include "core/design_system/app_text_style.h"

namespace {

TEST(AppFontsTest, WorkSansAndTheArabicFallbackAreLoaded) {
    ASSERT_TRUE(AppFonts::load());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Work Sans"));
    EXPECT_TRUE(families.contains("Noto Sans Arabic"));
    const QStringList used = AppTextStyle::workSans14pxRegular().font().families();
    // Exactly two families: the main one, then the fallback.
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used.last(), "Noto Sans Arabic");
}

}  // namespace
