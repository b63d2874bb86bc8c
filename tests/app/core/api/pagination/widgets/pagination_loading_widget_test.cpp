/*
 * Checks that the pagination spinner asks for 16 pixels above and below a 50-pixel spinner.
 */
#include <gtest/gtest.h>

#include "core/api/pagination/widgets/pagination_loading_widget.h"

namespace {

TEST(PaginationLoadingWidgetTest, SpinnerWithSixteenAboveAndBelow) {
    PaginationLoadingWidget spinner;
    EXPECT_EQ(spinner.sizeHint().height(), 16 + 50 + 16);
}

} // namespace
