// A grid of the lazy view chooses its columns from its width: cells keep to
// a readable size on a wide window, and never fall under the given count.

#include <gtest/gtest.h>

#include <QLabel>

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

} // namespace
