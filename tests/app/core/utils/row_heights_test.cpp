// The heights and tops of a virtual list's rows: measured rows keep their
// heights, the others count with the average of those measured (a fixed
// height before any), and the places stay exact to the far end of a long
// list.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/utils/row_heights.h"

namespace {

TEST(RowHeights, RowsCountWithTheAverageOfThoseMeasuredAndTheirTopsFollow)
{
    struct Case {
        const char *name;
        std::function<void(RowHeights &)> steps;
        int row;
        int height;
        std::int64_t top;
        std::int64_t total;
        int rowAtTop;
    };
    // Ten rows with a gap of 2; the estimate before any is measured is 50.
    const Case cases[] = {
        {"nothing measured", [](RowHeights &) {}, 3, 50, 3 * 52, 10 * 52 - 2, 3},
        {"two measured, the rest their average",
         [](RowHeights &h) {
             h.measure(0, 10);
             h.measure(1, 30);
         },
         2, 20, 44, 44 + 8 * 22 - 2, 2},
        {"a forgotten row counts with the average again",
         [](RowHeights &h) {
             h.measure(0, 10);
             h.measure(1, 30);
             h.forget(1);
         },
         1, 10, 12, 10 * 12 - 2, 1},
        {"measured again: the new height replaces the old",
         [](RowHeights &h) {
             h.measure(4, 100);
             h.measure(4, 40);
         },
         4, 40, 4 * 42, 10 * 42 - 2, 4},
        {"everything forgotten: back to the fixed estimate",
         [](RowHeights &h) {
             h.measure(4, 100);
             h.forgetAll();
         },
         4, 50, 4 * 52, 10 * 52 - 2, 4},
        {"grown: the measured rows stay",
         [](RowHeights &h) {
             h.measure(9, 20);
             h.resize(12);
         },
         9, 20, 9 * 22, 12 * 22 - 2, 9},
        {"shrunk: the rows cut off no longer count in the average",
         [](RowHeights &h) {
             h.measure(0, 20);
             h.measure(9, 80);
             h.resize(5);
         },
         0, 20, 0, 5 * 22 - 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RowHeights heights(50);
        heights.reset(10);
        heights.setGap(2);
        c.steps(heights);
        EXPECT_EQ(heights.height(c.row), c.height);
        EXPECT_EQ(heights.top(c.row), c.top);
        EXPECT_EQ(heights.total(), c.total);
        EXPECT_EQ(heights.rowAt(c.top), c.rowAtTop);
        // The gap after a row belongs to it, the next row starts after it.
        EXPECT_EQ(heights.rowAt(c.top + c.height + 1), c.rowAtTop);
        if (c.row + 1 < heights.count()) {
            EXPECT_EQ(heights.rowAt(heights.top(c.row + 1)), c.row + 1);
        }
    }
}

TEST(RowHeights, AMeasureSaysWhetherTheRowsAfterItMoved)
{
    RowHeights heights(64);
    heights.reset(3);
    EXPECT_FALSE(heights.measure(0, 64));
    EXPECT_TRUE(heights.measure(1, 80));
    EXPECT_FALSE(heights.measure(1, 80));
    EXPECT_EQ(heights.measuredCount(), 2);
    // Outside the column: the first row above it, the last below it.
    EXPECT_EQ(heights.rowAt(-500), 0);
    EXPECT_EQ(heights.rowAt(1'000'000), 2);
}

// 100,000 rows of 170 px with a gap of 8 are 17.8 million pixels: past an
// int's worth of widget height, every place is still exact.
TEST(RowHeights, TheFarEndOfAHundredThousandRowsIsExact)
{
    constexpr int rows = 100000;
    RowHeights heights(64);
    heights.reset(rows);
    heights.setGap(8);
    for (int row = 0; row < rows; ++row)
        heights.measure(row, 170);
    const std::int64_t stride = 178;
    EXPECT_EQ(heights.top(rows - 1), (rows - 1) * stride);
    EXPECT_EQ(heights.total(), rows * stride - 8);
    EXPECT_GT(heights.total(), (1 << 24));
    EXPECT_EQ(heights.rowAt(heights.total() - 1), rows - 1);
    EXPECT_EQ(heights.rowAt((rows - 1) * stride - 1), rows - 2);
    // A row measured again far down moves only the rows after it.
    heights.measure(rows - 2, 170 + 1000);
    EXPECT_EQ(heights.top(rows - 2), (rows - 2) * stride);
    EXPECT_EQ(heights.top(rows - 1), (rows - 1) * stride + 1000);
}

} // namespace
