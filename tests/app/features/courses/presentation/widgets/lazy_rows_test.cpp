// The two lazy lists, the column in a page's scroll area (LazyRows) and the
// scrolling view (LazyItemView), share their measuring: a row takes the
// height it asks for at the list's width, is measured again when its width
// or its content changes, and the last of 100,000 tall rows can be
// scrolled to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "features/courses/presentation/widgets/lazy_rows.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using norvelanta::test::waitUntil;

namespace {

// A row of a word-wrapped text: its height follows its width and its text.
QWidget *wrappedTextRow(const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    layout->addWidget(label);
    return row;
}

// A row of a fixed height.
class FixedTallRow final : public QWidget {
public:
    QSize sizeHint() const override { return {10, 170}; }
};

// One list of either kind, in a window of its own.
struct LazyList {
    std::unique_ptr<QWidget> window;
    std::function<QWidget *(int)> row;
    std::function<QAbstractScrollArea *()> area;
    // Lays out what the last change asked for.
    std::function<void()> settle;
};

// A change is measured on a later turn, the layout around the list follows
// on the turns after.
void settleLazyList()
{
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
}

LazyList madeLazyRows(int count, std::function<QWidget *(int)> build)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *rows = new LazyRows(count, std::move(build), 8, 8);
    column->addWidget(rows);
    column->addStretch();
    area->setWidget(content);
    area->resize(400, 600);
    area->show();
    LazyList list{std::unique_ptr<QWidget>(area), [rows](int i) { return rows->rowWidget(i); },
                  [area] { return area; }, settleLazyList};
    list.settle();
    return list;
}

LazyList madeLazyItemView(int count, std::function<QWidget *(int)> build)
{
    auto *view = new LazyItemView;
    view->setBuilder(std::move(build));
    view->setSeparator({}, 8);
    view->resize(400, 600);
    view->show();
    view->resetItems(count);
    LazyList list{std::unique_ptr<QWidget>(view), [view](int i) { return view->itemWidget(i); },
                  [view] { return view; }, settleLazyList};
    list.settle();
    return list;
}

struct LazyListKind {
    const char *name;
    LazyList (*make)(int, std::function<QWidget *(int)>);
};
const LazyListKind kLazyListKinds[] = {{"LazyRows", madeLazyRows}, {"LazyItemView", madeLazyItemView}};

const QString kWrappingText = QStringLiteral("Trees, graphs and the walks through them, with their proofs and many examples.");

TEST(LazyLists, ARowIsMeasuredAgainAtANewWidth)
{
    for (const LazyListKind &kind : kLazyListKinds) {
        SCOPED_TRACE(kind.name);
        LazyList list = kind.make(20, [](int) { return wrappedTextRow(kWrappingText); });
        QWidget *first = list.row(0);
        ASSERT_NE(first, nullptr);
        const int wide = first->height();
        EXPECT_EQ(wide, first->heightForWidth(first->width()));

        // A third of the width: the text takes more lines.
        list.window->resize(140, 600);
        list.settle();
        first = list.row(0);
        ASSERT_NE(first, nullptr);
        EXPECT_GT(first->heightForWidth(first->width()), wide);
        EXPECT_EQ(first->height(), first->heightForWidth(first->width()));
        // The next row starts under it, not where the old height ended.
        QWidget *second = list.row(1);
        ASSERT_NE(second, nullptr);
        EXPECT_GE(second->y(), first->y() + first->height());
    }
}

TEST(LazyLists, ARowWhoseContentChangesIsMeasuredAgain)
{
    for (const LazyListKind &kind : kLazyListKinds) {
        SCOPED_TRACE(kind.name);
        LazyList list = kind.make(20, [](int) { return wrappedTextRow(QStringLiteral("Short")); });
        QWidget *first = list.row(0);
        ASSERT_NE(first, nullptr);
        const int before = first->height();

        first->findChild<QLabel *>(QStringLiteral("text"))->setText(kWrappingText + kWrappingText + kWrappingText + kWrappingText);
        list.settle();
        ASSERT_EQ(list.row(0), first);
        EXPECT_GT(first->height(), before);
        EXPECT_EQ(first->height(), first->heightForWidth(first->width()));
        EXPECT_GE(list.row(1)->y(), first->y() + first->height());
    }
}

// 100,000 rows of 170 px are taller than a widget may be.
TEST(LazyLists, TheLastOfAHundredThousandTallRowsIsReached)
{
    constexpr int count = 100000;
    for (const LazyListKind &kind : kLazyListKinds) {
        SCOPED_TRACE(kind.name);
        LazyList list = kind.make(count, [](int) { return new FixedTallRow; });
        QScrollBar *bar = list.area()->verticalScrollBar();
        bar->setValue(bar->maximum());
        list.settle();
        // The scroll bar's end may have moved with the first measures.
        bar->setValue(bar->maximum());
        list.settle();
        QWidget *last = list.row(count - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->height(), 170);
        // Whole in the view, at its bottom.
        QWidget *port = list.area()->viewport();
        const QRect shown(last->mapTo(port, QPoint(0, 0)), last->size());
        EXPECT_TRUE(port->rect().contains(shown)) << shown.y() << " in " << port->height();
        EXPECT_GE(shown.bottom(), port->height() - 170 - 16);
        // The row before it sits right above it.
        QWidget *before = list.row(count - 2);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->y() + 170 + 8, last->y());
        flushDeletes();
    }
}

} // namespace

namespace {

class FixedRow final : public QWidget {
public:
    QSize sizeHint() const override { return {10, 60}; }
};

// A column in a scroll area of 400 by 600.
struct MarginColumn {
    std::unique_ptr<QWidget> window;
    QScrollArea *area = nullptr;
    LazyRows *rows = nullptr;
};

MarginColumn madeMarginColumn(int count, std::function<QWidget *(int)> build)
{
    MarginColumn made;
    made.area = new QScrollArea;
    made.window.reset(made.area);
    made.area->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    made.rows = new LazyRows(count, std::move(build), 8, 8);
    column->addWidget(made.rows);
    made.area->setWidget(content);
    made.area->resize(400, 600);
    made.area->show();
    return made;
}

// A column's first showing makes its rows a few a turn, those in view
// first, until the margin around the view is full: the dozens of rows it
// takes never come in one turn, nor even a view's worth.
TEST(LazyRowsMargin, RowsComeAFewATurnThoseInViewFirst)
{
    // Rows near the height an unmeasured row counts as, so that what is in
    // view is known before they are measured.
    MarginColumn column = madeMarginColumn(1000, [](int) { return new FixedRow; });
    LazyRows *rows = column.rows;

    // One delivery of what was posted at a time: a fill never follows
    // another in the same one.
    std::vector<int> built;
    std::vector<int> madeFirst;  // the rows of the first turn that made any
    for (int delivery = 0; delivery < 200; ++delivery) {
        QCoreApplication::sendPostedEvents();
        if (rows->builtCount() > 0 && built.empty())
            for (int index = 0; index < 1000; ++index)
                if (rows->rowWidget(index)) madeFirst.push_back(index);
        if (rows->builtCount() > 0 && (built.empty() || built.back() != rows->builtCount()))
            built.push_back(rows->builtCount());
    }
    ASSERT_FALSE(built.empty());
    const int inView = (600 + 8 + 67) / (60 + 8);  // 60 px rows, 8 px apart, in 600 px
    EXPECT_LT(built.front(), inView);
    for (size_t i = 1; i < built.size(); ++i)
        EXPECT_LT(built[i] - built[i - 1], inView) << "turn " << i;
    // Those in view first: at the top, the first rows.
    ASSERT_FALSE(madeFirst.empty());
    std::vector<int> top(madeFirst.size());
    std::iota(top.begin(), top.end(), 0);
    EXPECT_EQ(madeFirst, top);
    // The margin, a view's height below (none above the top), is full.
    EXPECT_GE(built.back(), 2 * inView - 1);
    EXPECT_GT(built.size(), 1u);
}

// A row of exactly the height an unmeasured row counts as: where a row
// stands is known before it is made.
class ExactRow final : public QWidget {
public:
    QSize sizeHint() const override { return {10, 64}; }
};

// A jump far down the column makes the rows now in view first, before the
// margins around them (those above included).
TEST(LazyRowsMargin, AfterAJumpDownTheRowsInViewComeFirst)
{
    MarginColumn column = madeMarginColumn(1000, [](int) { return new ExactRow; });
    LazyRows *rows = column.rows;
    settleLazyList();
    ASSERT_NE(rows->rowWidget(0), nullptr);

    QScrollBar *bar = column.area->verticalScrollBar();
    bar->setValue(500 * (64 + 8));
    // The jump's own turn: what it made, before any later one.
    QWidget *port = column.area->viewport();
    std::vector<int> made;
    for (int index = 0; index < 1000; ++index)
        if (rows->rowWidget(index)) made.push_back(index);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(std::find(made.begin(), made.end(), 500) != made.end());
    for (const int index : made) {
        QWidget *row = rows->rowWidget(index);
        const QRect shown(row->mapTo(port, QPoint(0, 0)), row->size());
        EXPECT_TRUE(shown.intersects(port->rect())) << "row " << index << " at " << shown.y();
    }
    flushDeletes();
}

} // namespace
