// A grid of the lazy view chooses its columns from its width: cells keep to
// a readable size on a wide window, and never fall under the given count.
// Rows that fit their content are as tall as their tallest cell.

#include <gtest/gtest.h>

#include <QLabel>
#include <vector>

#include "core/api/pagination/widgets/lazy_item_view.h"

namespace {

TEST(LazyItemViewGridTest, TheColumnCountFollowsTheWidth) {
    struct Case {
        int width;
        int columns;
    };
    // Cells of at most 220 with 12 between them, two at the least.
    const Case cases[] = {{390, 2}, {420, 2}, {500, 3}, {900, 4}, {1280, 6}, {1920, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        LazyItemView view;
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setGrid(GridDelegate{.crossAxisCount = 2, .mainAxisSpacing = 12, .crossAxisSpacing = 12,
                                  .childAspectRatio = 1, .maxCrossAxisExtent = 220});
        view.setBuilder([](int index) { return new QLabel(QString::number(index)); });
        view.resize(c.width, 600);
        view.show();
        view.resetItems(40);
        view.layoutNow();
        EXPECT_EQ(view.columnCount(), c.columns);
        // The first row holds that many cells side by side, each at most 220
        // wide, and the next item starts the second row.
        QWidget *first = view.itemWidget(0);
        QWidget *last = view.itemWidget(c.columns - 1);
        QWidget *below = view.itemWidget(c.columns);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        ASSERT_NE(below, nullptr);
        EXPECT_LE(first->width(), 220);
        EXPECT_EQ(last->y(), first->y());
        EXPECT_GT(below->y(), first->y());
        EXPECT_EQ(view.columnOf(c.columns), 0);
    }
    // Without a largest cell the count is fixed.
    LazyItemView fixed;
    fixed.setGrid(GridDelegate{.crossAxisCount = 2});
    fixed.resize(1920, 600);
    fixed.show();
    EXPECT_EQ(fixed.columnCount(), 2);
}

// Cells of the given heights; each row takes the tallest of its own, the
// cells of a row share its top (and its height), and a new width or a cell
// added to the last row measures the rows again.
TEST(LazyItemViewGridTest, RowsThatFitTheirContentTakeTheirTallestCell) {
    std::vector<int> heights{40, 80, 30, 50, 20, 90};
    LazyItemView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalPadding(16);
    view.setGrid(GridDelegate{.crossAxisCount = 1, .mainAxisSpacing = 10, .crossAxisSpacing = 8,
                              .maxCrossAxisExtent = 200, .rowsFitContent = true});
    view.setBuilder([&heights](int index) {
        auto *cell = new QLabel(QString::number(index));
        cell->setMinimumHeight(heights[static_cast<std::size_t>(index)]);
        return cell;
    });
    // 400 inside the padding: two columns.
    view.resize(432, 800);
    view.show();
    view.resetItems(5);
    view.layoutNow();
    ASSERT_EQ(view.columnCount(), 2);

    // The top and height of every cell, as laid out now.
    const auto placed = [&view] {
        std::vector<std::pair<int, int>> all;
        for (int i = 0; i < view.count(); ++i) {
            const QWidget *cell = view.itemWidget(i);
            all.emplace_back(cell ? cell->y() : -1, cell ? cell->height() : -1);
        }
        return all;
    };
    using Placed = std::vector<std::pair<int, int>>;
    EXPECT_EQ(placed(), (Placed{{0, 80}, {0, 80}, {90, 50}, {90, 50}, {150, 20}}));
    EXPECT_EQ(view.contentHeight(), 170);

    // Left to right the first cell is at the start; right to left too.
    EXPECT_LT(view.itemWidget(0)->x(), view.itemWidget(1)->x());
    view.setLayoutDirection(Qt::RightToLeft);
    view.layoutNow();
    EXPECT_GT(view.itemWidget(0)->x(), view.itemWidget(1)->x());
    EXPECT_EQ(view.itemWidget(0)->geometry().right(), 432 - 16 - 1);

    // A sixth cell joins the last row, which grows to it.
    view.growItems(6);
    view.layoutNow();
    EXPECT_EQ(placed(), (Placed{{0, 80}, {0, 80}, {90, 50}, {90, 50}, {150, 90}, {150, 90}}));

    // Three columns: the rows are made again of other cells.
    view.resize(632, 800);
    view.layoutNow();
    ASSERT_EQ(view.columnCount(), 3);
    EXPECT_EQ(placed(), (Placed{{0, 80}, {0, 80}, {0, 80}, {90, 90}, {90, 90}, {90, 90}}));
}

} // namespace
