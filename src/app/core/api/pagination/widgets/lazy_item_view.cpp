/*
 * Keeps widgets only for items near the scroll position and builds the rest on demand. Everything
 * runs through place(): it measures the header, sets the scroll range, builds and measures rows
 * around the view, drops far ones and gives each widget its geometry. Rows are either measured one
 * by one through m_heights (the list form, or a grid with rowsFitContent) or all equally tall from
 * cell width and aspect ratio. place() runs at once on resize and scroll, or queued through
 * requestLayout when a child asks for layout. An anchor kept between passes holds the top row
 * still while heights above it change.
 */
#include "core/api/pagination/widgets/lazy_item_view.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/routes/snack_bar_host.h"
#include "core/widgets/accessibility.h"

namespace {
// What an unmeasured row counts as before any row has been measured.
constexpr int defaultRowHeight = 48;
// Set on every item widget so eventFilter can tell which item sent a LayoutRequest.
const char *const indexProperty = "lazyItemIndex";
} // namespace

int GridDelegate::columnsFor(qreal width) const {
    const int least = std::max(1, crossAxisCount);
    // Without a maximum extent the count is fixed; a count below 1 still gives 1 column.
    if (maxCrossAxisExtent <= 0) return least;
    const qreal spacing = std::max<qreal>(0, crossAxisSpacing);
    // With one spacing added to the width, n columns fit when n times (extent + spacing) covers
    // it, so rounding up gives the fewest columns no wider than the extent: width 1000, spacing
    // 16, extent 300 gives 1016 / 316 ≈ 3.2, so 4.
    const int fitting =
        static_cast<int>(std::ceil((std::max<qreal>(0, width) + spacing) / (maxCrossAxisExtent + spacing)));
    return std::max(least, fitting);
}

int GridDelegate::cellWidthFor(qreal width) const {
    const int columns = columnsFor(width);
    const qreal spare = width - (columns - 1) * std::max<qreal>(0, crossAxisSpacing);
    // Floored so the cells and spacing never exceed the width: the example above gives (1000 - 48)
    // / 4 = 238. A width smaller than the spacing gives 0.
    return std::max(0, static_cast<int>(std::floor(spare / columns)));
}

LazyItemView::LazyItemView(QWidget *parent) : QAbstractScrollArea(parent), m_heights(defaultRowHeight) {
    // A Tab stop whose keys scroll it: a list, named by the screen it shows
    // unless its owner names it.
    Accessibility::setRole(this, QAccessible::List);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { emit scrolled(value, verticalScrollBar()->maximum()); });
    // A snack bar over the list's bottom: the rows end above it, while the
    // list scrolls at all (one that fits gains no scrolling).
    new SnackBarRoom(this, [this](int room) {
        // A margin already in place counts as well, so a later call (room 0 when the snack bar
        // leaves) still reaches it and takes it away.
        const bool scrolls = verticalScrollBar()->maximum() > 0 || viewportMargins().bottom() > 0;
        setViewportMargins(0, 0, 0, scrolls ? room : 0);
    });
}

LazyItemView::~LazyItemView() = default;

void LazyItemView::setBuilder(Builder builder) {
    m_builder = std::move(builder);
    // Made widgets came from the old builder, so they are all dropped.
    resetItems(m_count);
}

void LazyItemView::setSeparator(SeparatorBuilder separator, int gap) {
    m_separatorBuilder = std::move(separator);
    m_gap = gap;
    // Unknown again, so separatorHeight probes the new builder.
    m_separatorHeight = -1;
    resetItems(m_count);
}

void LazyItemView::setGrid(std::optional<GridDelegate> grid) {
    // Both fixes keep the later divisions away from zero: by the column count in rowCount and
    // columnOf, and by the aspect ratio in rowHeight.
    if (grid) grid->crossAxisCount = std::max(1, grid->crossAxisCount);
    if (grid && grid->childAspectRatio <= 0) grid->childAspectRatio = 1;
    m_grid = grid;
    resetItems(m_count);
}

void LazyItemView::setHorizontalPadding(int padding) {
    m_padding = std::max(0, padding);
    requestLayout();
}

void LazyItemView::setFooter(QWidget *footer) {
    // The view owns its footer: the previous one is deleted, unlike the header.
    delete m_footer;
    m_footer = footer;
    if (m_footer) {
        m_footer->setParent(viewport());
        m_footer->installEventFilter(this);
        m_footer->show();
    }
    requestLayout();
}

void LazyItemView::setHeader(QWidget *header) {
    if (m_header == header) return;
    if (m_header) {
        // The old header is no longer watched and goes back hidden and without a parent, so its
        // owner can place it again.
        m_header->removeEventFilter(this);
        m_header->hide();
        m_header->setParent(nullptr);
    }
    m_header = header;
    if (m_header) {
        m_header->setParent(viewport());
        m_header->installEventFilter(this);
        m_header->show();
    }
    requestLayout();
}

void LazyItemView::resetItems(int count) {
    dropAll();
    // The anchor names an item index, which means nothing in the new list.
    m_anchor.reset();
    m_count = std::max(0, count);
    m_heights.reset(rowCount());
    place();
}

void LazyItemView::growItems(int count) {
    // A list that shrinks starts over with a full reset.
    if (count < m_count) {
        resetItems(count);
        return;
    }
    const int columns = columnCount();
    // A last row that was not full takes new cells: it is measured again.
    if (m_grid && m_count % columns != 0) forgetRowHeight(m_count / columns);
    m_count = count;
    // No widget is dropped here, unlike resetItems; place() builds those that newly come near the
    // view.
    m_heights.resize(rowCount());
    place();
}

QWidget *LazyItemView::itemWidget(int index) const {
    const auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : it->second.widget;
}

int LazyItemView::columnOf(int index) const {
    return m_grid ? index % columnCount() : 0;
}

int LazyItemView::columnCount() const {
    return m_grid ? m_grid->columnsFor(innerWidth()) : 1;
}

int LazyItemView::rowCount() const {
    const int columns = columnCount();
    // Rounds up: 7 items in 3 columns make 3 rows, and 0 items make 0.
    return (m_count + columns - 1) / columns;
}

int LazyItemView::innerWidth() const {
    return std::max(0, viewport()->width() - 2 * m_padding);
}

int LazyItemView::cellWidth() const {
    return m_grid ? m_grid->cellWidthFor(innerWidth()) : innerWidth();
}

int LazyItemView::separatorHeight() const {
    if (!m_separatorBuilder) return m_gap;
    if (m_separatorHeight < 0) {
        // Every separator is made by the same builder: one tells the height.
        QWidget *probe = m_separatorBuilder();
        // The result is cached through const_cast; place() resets it to -1 when the width changes.
        const_cast<LazyItemView *>(this)->m_separatorHeight = probe ? measure(probe, innerWidth()) : 0;
        delete probe;
    }
    return m_separatorHeight;
}

int LazyItemView::gapAfterRow() const {
    return m_grid ? static_cast<int>(std::round(m_grid->mainAxisSpacing)) : separatorHeight();
}

int LazyItemView::rowHeight(int row) const {
    // A fixed grid measures nothing: every row is cell width / aspect ratio, so 238 wide at a
    // ratio of 0.7 gives 340.
    if (!measuredRows()) return static_cast<int>(std::round(cellWidth() / m_grid->childAspectRatio));
    return m_heights.height(row);
}

void LazyItemView::forgetRowHeight(int row) {
    if (row >= 0 && row < m_heights.count()) m_heights.forget(row);
}

const RowHeights &LazyItemView::heights() const {
    // The gap is set before every read because it changes with the separator and the width.
    const_cast<RowHeights &>(m_heights).setGap(gapAfterRow());
    return m_heights;
}

qint64 LazyItemView::rowTop(int row) const {
    // Fixed rows are evenly spaced: with a header of 56, rows of 340 and a gap of 16, row 3 starts
    // at 56 + 3 × 356 = 1124.
    if (!measuredRows()) return headerHeight() + static_cast<qint64>(row) * (rowHeight(0) + gapAfterRow());
    return headerHeight() + heights().top(row);
}

int LazyItemView::rowAt(qint64 y) const {
    const int rows = rowCount();
    if (rows == 0) return 0;
    y -= headerHeight();
    if (!measuredRows()) {
        const qint64 stride = std::max(1, rowHeight(0) + gapAfterRow());
        // Clamped, so a y within the header gives row 0 and a y past the end gives the last row.
        return static_cast<int>(std::clamp<qint64>(y / stride, 0, rows - 1));
    }
    return heights().rowAt(y);
}

qint64 LazyItemView::rowsHeight() const {
    const int rows = rowCount();
    // The bottom of the last row, with no gap after it; an empty list is only as tall as its
    // header.
    return rows == 0 ? headerHeight() : rowTop(rows - 1) + rowHeight(rows - 1);
}

int LazyItemView::headerHeight() const {
    return m_header ? m_headerHeight : 0;
}

int LazyItemView::footerHeight() const {
    if (!m_footer) return 0;
    return std::clamp(m_footer->sizeHint().height(), m_footer->minimumHeight(), m_footer->maximumHeight());
}

int LazyItemView::contentHeight() const {
    // Capped because the scroll bar's range is an int while row tops are 64-bit.
    return static_cast<int>(std::min<qint64>(rowsHeight() + footerHeight(), std::numeric_limits<int>::max()));
}

int LazyItemView::measure(QWidget *widget, int width) const {
    widget->ensurePolished();
    // Height for width comes first; a negative answer falls back to the minimum size hint, and the
    // result is kept within the widget's minimum and maximum height.
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::clamp(h < 0 ? widget->minimumSizeHint().height() : h, std::max(0, widget->minimumHeight()),
                      widget->maximumHeight());
}

void LazyItemView::dropRow(int index) {
    const auto it = m_rows.find(index);
    if (it == m_rows.end()) return;
    // Deleted later: the row may be the one an event is being delivered to.
    for (QWidget *w : {it->second.widget, it->second.separator}) {
        if (!w) continue;
        // Unwatched and hidden at once, so the row neither asks for layout nor shows again before
        // it is deleted.
        w->removeEventFilter(this);
        w->hide();
        w->deleteLater();
    }
    m_rows.erase(it);
}

void LazyItemView::dropAll() {
    // dropRow erases the entry, so begin() moves on each time.
    while (!m_rows.empty())
        dropRow(m_rows.begin()->first);
}

void LazyItemView::layoutNow() {
    place();
}

void LazyItemView::requestLayout() {
    // Requests made before the event loop turns all lead to one place().
    if (m_layoutPending) return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] { place(); }, Qt::QueuedConnection);
}

void LazyItemView::place() {
    // Setting the scroll bar's range and value inside a pass scrolls the view, which must not
    // start a second pass.
    if (m_placing) return;
    m_placing = true;
    // Cleared at the start, so a requestLayout made during this pass queues a new one.
    m_layoutPending = false;

    const int width = innerWidth();
    QScrollBar *bar = verticalScrollBar();
    // The header spans the whole viewport, padding included.
    m_headerHeight = m_header ? measure(m_header, viewport()->width()) : 0;
    const int columns = columnCount();
    // Unless the view was scrolled since the last pass, the row at its top
    // stays where it was while rows above it change height (a new width, a
    // row measured again), so the list keeps its place. The row is found
    // again by the item that started it, which stays in view when a new
    // width changes the column count.
    std::optional<std::pair<int, qint64>> anchor;
    if (measuredRows() && m_anchor && m_anchor->first < m_count && bar->value() == m_placedValue && bar->value() > 0)
        anchor = std::pair{m_anchor->first / columns, m_anchor->second};
    if (width != m_widthMeasured && measuredRows()) {
        // A new width can change every row's height, and the rows' number.
        m_heights.reset(rowCount());
        m_separatorHeight = -1;
    }
    m_widthMeasured = width;
    const int viewHeight = viewport()->height();
    const int cell = cellWidth();

    int firstRow = 0, lastRow = -1;
    bool remeasured = false;
    // Measuring rows moves those after them; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        // The range is set again on every pass, as the last pass's measuring changed the content
        // height.
        bar->setRange(0, std::max(0, contentHeight() - viewHeight));
        bar->setPageStep(std::max(1, viewHeight));
        if (anchor) {
            // The offset is capped at the row plus its gap, so a row that shrank does not carry
            // the view into the next row.
            const qint64 into = std::min<qint64>(anchor->second, rowHeight(anchor->first) + gapAfterRow());
            bar->setValue(static_cast<int>(std::min<qint64>(rowTop(anchor->first) + into, bar->maximum())));
        }
        const qint64 position = bar->value();
        const int rows = rowCount();
        if (rows == 0) break;
        // From half a view above to half a view below: a view 600 high at position 1000 gets rows
        // covering y 700 to 1900.
        firstRow = rowAt(position - viewHeight / 2);
        lastRow = rowAt(position + viewHeight + viewHeight / 2);
        bool moved = false;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int c = 0; c < columns; ++c) {
                const int index = row * columns + c;
                if (index >= m_count) break;
                // operator[] adds an empty slot for an item not yet built.
                Slot &slot = m_rows[index];
                if (!slot.widget) {
                    slot.widget = m_builder ? m_builder(index) : nullptr;
                    // A builder returning null still gets a plain widget, so every slot has one to
                    // measure and place.
                    if (!slot.widget) slot.widget = new QWidget;
                    slot.widget->setParent(viewport());
                    slot.widget->setProperty(indexProperty, index);
                    slot.widget->installEventFilter(this);
                    slot.widget->show();
                }
                // Separators exist only in the list form, and never after the last item.
                if (!m_grid && index < m_count - 1 && m_separatorBuilder && !slot.separator) {
                    slot.separator = m_separatorBuilder();
                    if (slot.separator) {
                        slot.separator->setParent(viewport());
                        slot.separator->show();
                    }
                }
            }
            if (!measuredRows()) continue;
            if (!m_heights.isMeasured(row)) {
                // The row is as tall as its tallest cell.
                int tallest = 0;
                for (int index = row * columns; index < std::min(m_count, (row + 1) * columns); ++index)
                    tallest = std::max(tallest, measure(m_rows[index].widget, cell));
                // The call stands first so it runs for every row, whatever `moved` already holds.
                moved = m_heights.measure(row, tallest) || moved;
            }
        }
        remeasured = moved;
        if (!moved) break;
    }
    // Only when the fourth pass still measured rows were the range and anchor not set after the
    // last measuring; they are set here once more.
    if (anchor && remeasured) {
        bar->setRange(0, std::max(0, contentHeight() - viewHeight));
        const qint64 into = std::min<qint64>(anchor->second, rowHeight(anchor->first) + gapAfterRow());
        bar->setValue(static_cast<int>(std::min<qint64>(rowTop(anchor->first) + into, bar->maximum())));
    }

    // Rows further away than one view's worth of rows on either side go.
    const int span = std::max(1, lastRow - firstRow + 1);
    // Rows are kept up to one span beyond the built range: rows 10 to 15 give a span of 6, so rows
    // 4 to 21, which are items 8 to 43 at 2 columns.
    const int keepFrom = (firstRow - span) * columns, keepTo = (lastRow + span + 1) * columns - 1;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int index = it->first;
        // Advanced before dropRow erases the entry it points to.
        ++it;
        if (index < keepFrom || index > keepTo || index >= m_count) dropRow(index);
    }

    const int position = bar->value();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int gap = gapAfterRow();
    for (auto &[index, slot] : m_rows) {
        const int row = index / columns;
        const int top = static_cast<int>(rowTop(row) - position);
        const int height = rowHeight(row);
        if (m_grid) {
            const int column = index % columns;
            int x = m_padding + static_cast<int>(std::round(column * (cell + m_grid->crossAxisSpacing)));
            // Right to left mirrors the column: the cell's left edge is measured from the right.
            if (rtl) x = viewport()->width() - x - cell;
            slot.widget->setGeometry(x, top, cell, height);
        } else {
            slot.widget->setGeometry(m_padding, top, width, height);
            if (slot.separator) slot.separator->setGeometry(m_padding, top + height, width, gap);
        }
    }
    // The header's top sits at content y 0, so it scrolls off with the first rows.
    if (m_header) m_header->setGeometry(0, -position, viewport()->width(), headerHeight());
    if (m_footer)
        m_footer->setGeometry(0, static_cast<int>(rowsHeight() - position), viewport()->width(), footerHeight());

    m_anchor.reset();
    // Map order is ascending, so the last first-column item whose top is at or above the
    // viewport's top is the row crossing the top; its offset is how far the view has scrolled into
    // it.
    if (measuredRows() && position > 0)
        for (const auto &[index, slot] : m_rows)
            if (slot.widget && index % columns == 0 && slot.widget->geometry().top() <= 0)
                m_anchor = {{index, -slot.widget->geometry().top()}};
    // The next pass keeps the anchor only if the scroll bar still holds this value.
    m_placedValue = position;

    m_placing = false;
    emit laidOut();
}

void LazyItemView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    place();
}

void LazyItemView::scrollContentsBy(int, int) {
    // Changes made by place() itself are ignored; any other scroll lays the rows out again at the
    // new position.
    if (!m_placing) place();
}

bool LazyItemView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::LayoutRequest) {
        // The header and footer only need a new pass, while an item's row must also be measured
        // again.
        if (watched == m_footer || (watched == m_header && m_header)) {
            requestLayout();
        } else if (const QVariant index = watched->property(indexProperty); index.isValid() && measuredRows()) {
            // A row with a cell that changed its content is measured again.
            forgetRowHeight(index.toInt() / columnCount());
            requestLayout();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
