/*
 * Checks each shared text style's size, weight, family and black colour, and that the QFont it
 * builds carries the same pixel size and weight. It also checks that an accessor returns the same
 * object on every call, and that withColor gives a changed copy while the shared style stays
 * black.
 */
#include <gtest/gtest.h>

#include "core/design_system/app_text_style.h"

namespace {

TEST(AppTextStyleTest, EveryStyleHasItsSizeWeightFamilyAndColour) {
    struct Row {
        // A reference is enough here, since the accessors hand back shared objects rather than
        // temporaries.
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
        // pixelSize is an integer, so the size is rounded before comparing.
        EXPECT_EQ(row.style.font().pixelSize(), qRound(row.size));
        EXPECT_EQ(row.style.font().weight(), row.weight);
    }
    // Shared styles are built once and copies leave them alone.
    EXPECT_EQ(&AppTextStyle::workSans14pxBold(), &AppTextStyle::workSans14pxBold());
    const TextStyle red = AppTextStyle::workSans14pxBold().withColor(Qt::red);
    EXPECT_EQ(red.color, QColor(Qt::red));
    EXPECT_EQ(AppTextStyle::workSans14pxBold().color.rgba(), 0xFF000000u);
}

}  // namespace
