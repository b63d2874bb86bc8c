#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>

// Columns of cells (width - spacing) / columns wide and width /
// childAspectRatio high: crossAxisCount of them, or with maxCrossAxisExtent
// as many as it takes to keep each cell at most that wide (never fewer than
// crossAxisCount), so a wide window shows more cells of a readable size.
// With rowsFitContent each row is as tall as its tallest cell asks for at
// the cell's width (height for width) instead: for cards whose content sets
// their height.
//
// Every grid of the app counts its columns with columnsFor, the lazy view's
// and those laid out by hand alike.
struct GridDelegate {
    int crossAxisCount = 2;
    qreal mainAxisSpacing = 0;
    qreal crossAxisSpacing = 0;
    qreal childAspectRatio = 1;
    int maxCrossAxisExtent = 0;
    bool rowsFitContent = false;

    // The columns across `width` (the room the cells and the spacing
    // between them share).
    int columnsFor(qreal width) const;
    // The width of each of those columns.
    int cellWidthFor(qreal width) const;
};

// A vertical scroll view over `count` items whose widgets are made only for
// the items in or near view and dropped again once far out of it, so the
// cost of a list does not grow with its length. Rows keep the height they
// ask for (height for width); rows not yet made count with the average
// height of those measured. A footer widget follows the last item; a header
// widget may come before the first.
class LazyItemView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(int index)>;
    using SeparatorBuilder = std::function<QWidget *()>;

    explicit LazyItemView(QWidget *parent = nullptr);
    ~LazyItemView() override;

    void setBuilder(Builder builder);
    // Between rows of the list form: the widget made by `separator`, else a
    // gap of `gap`.
    void setSeparator(SeparatorBuilder separator, int gap = 16);
    void setGrid(std::optional<GridDelegate> grid);
    void setHorizontalPadding(int padding);
    // Taken over; placed after the last item.
    void setFooter(QWidget *footer);
    // Placed before the first item, across the whole width, and scrolled
    // with the items. Not owned: setHeader(nullptr) hands the widget back
    // (hidden, without a parent) for its owner to place elsewhere.
    void setHeader(QWidget *header);
    QWidget *header() const { return m_header; }

    // A new list: every made widget is dropped.
    void resetItems(int count);
    // Items added at the end; those made stay.
    void growItems(int count);

    int count() const { return m_count; }
    int builtCount() const { return static_cast<int>(m_rows.size()); }
    QWidget *itemWidget(int index) const;
    int contentHeight() const;
    // The column an item's widget sits in (0 in the list form).
    int columnOf(int index) const;
    // The columns at the present width (1 in the list form).
    int columnCount() const;

    // Lays out now instead of on the next turn of the event loop.
    void layoutNow();
    // Lays out on the next turn (a row or the footer changed its size).
    void requestLayout();

signals:
    // Every change of the scroll position, with the furthest it can go.
    void scrolled(int position, int maximum);
    void laidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot {
        QWidget *widget = nullptr;
        QWidget *separator = nullptr;
    };

    // Rows take the height their widgets ask for: the list form, or a grid
    // with rowsFitContent.
    bool measuredRows() const { return !m_grid || m_grid->rowsFitContent; }
    int rowCount() const;
    int rowHeight(int row) const;
    void forgetRowHeight(int row);
    int separatorHeight() const;
    int gapAfterRow() const;
    int innerWidth() const;
    int cellWidth() const;
    void recomputeOffsets();
    void dropRow(int index);
    void dropAll();
    void place();
    int footerHeight() const;
    int headerHeight() const;
    int measure(QWidget *widget, int width) const;
    qint64 rowTop(int row) const;
    int rowAt(qint64 y) const;
    qint64 rowsHeight() const;

    Builder m_builder;
    SeparatorBuilder m_separatorBuilder;
    int m_gap = 16;
    int m_separatorHeight = -1;
    std::optional<GridDelegate> m_grid;
    int m_padding = 16;
    QWidget *m_footer = nullptr;
    QWidget *m_header = nullptr;
    int m_headerHeight = 0;  // measured at the start of each pass
    int m_count = 0;

    // Measured rows: their heights (-1 not yet) and the top of every row.
    std::vector<int> m_heights;
    std::vector<qint64> m_tops;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    bool m_offsetsDirty = true;
    int m_widthMeasured = -1;

    std::map<int, Slot> m_rows;
    // The item that starts the row at the top of the view after the last
    // pass and how far the view is into that row; the scroll position of
    // that pass.
    std::optional<std::pair<int, qint64>> m_anchor;
    int m_placedValue = 0;
    bool m_layoutPending = false;
    bool m_placing = false;
};
