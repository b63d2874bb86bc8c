#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/utils/row_heights.h"

class QAbstractScrollArea;

// A column of `count` rows under one another whose widgets are made only
// while they are in or near the view of the scroll area around the column
// (a view's height above and below), and dropped again once far out of it,
// so a list of 100,000 lessons costs what its visible rows cost. Rows keep
// the height they ask for at the column's width (RowHeights). A column
// taller than a widget may be is shown in a widget of the tallest height
// allowed, across which the view's place maps to its place in the column:
// the rows in view keep their own heights, and the last row is reached at
// the widget's end.
//
// Rows are made a few a turn, those in view first, then those of the margin
// around it: a column's first showing (or a jump far down it) never holds
// the window for the dozens of rows its view and margins take.
class LazyRows final : public QWidget {
    Q_OBJECT

public:
    // The tallest the widget grows: room is left for what shares the
    // scroll area with it.
    static constexpr int kTallest = 1 << 23;

    using Builder = std::function<QWidget *(int index)>;

    LazyRows(int count, Builder builder, int spacing, int bottomPadding, QWidget *parent = nullptr);

    int count() const { return m_count; }
    int builtCount() const { return static_cast<int>(m_rows.size()); }
    // Rows made in one turn at most.
    static constexpr int kRowsPerTurn = 4;
    // The row's widget while it is made, else nullptr.
    QWidget *rowWidget(int index) const;
    // Makes the next few rows in or near the view now (else on the next turn
    // after a change), the rest on the turns after.
    void fill();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void scheduleFill();
    // The column's own height, and the widget's.
    qint64 columnHeight() const;
    int shownHeight() const;
    // Where in the column a view whose top is at `y` of the widget is.
    qint64 columnAt(int y, int viewHeight) const;
    void drop(int index);

    int m_count;
    Builder m_builder;
    int m_spacing;
    int m_bottomPadding;
    RowHeights m_heights;  // at m_width
    int m_width = -1;
    std::map<int, QWidget *> m_rows;
    QPointer<QAbstractScrollArea> m_area;
    // Its view, watched apart from the area.
    QPointer<QWidget> m_viewport;
    QMetaObject::Connection m_scrolled;
    bool m_fillPosted = false;
    bool m_filling = false;
};
