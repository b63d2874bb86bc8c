/*
 * Lays two widgets out as a pair of columns, each at most a readable column wide, centred in
 * whatever width the parent gives. From kSideBySideFrom on they stand in a row with kGap between
 * them, the first at the reading start. Below that width they are stacked, the first above the
 * second. heightForWidth() reports the height each arrangement needs. place() sets both geometries
 * on every resize, layout request or direction change, and emits arranged() when the width in use
 * changes.
 */
#include "core/widgets/side_by_side_columns.h"

#include <algorithm>

#include <QEvent>

#include "core/widgets/screen_frame.h"

SideBySideColumns::SideBySideColumns(QWidget *first, QWidget *second, QWidget *parent)
    : QWidget(parent), m_first(first), m_second(second)
{
    m_first->setParent(this);
    m_second->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SideBySideColumns::columnWidth(int width)
{
    // In the stacked case a width of 600 gives min(460, 600) = 460. place() then starts that
    // column at (600 - 460) / 2 = 70.
    if (width >= kSideBySideFrom)
        return std::min(ScreenFrame::kReadableColumnWidth, (width - kGap) / 2);
    return std::min(ScreenFrame::kReadableColumnWidth, width);
}

int SideBySideColumns::usedWidth(int width)
{
    const int column = columnWidth(width);
    return width >= kSideBySideFrom ? 2 * column + kGap : column;
}

int SideBySideColumns::heightOf(const QWidget *column, int width)
{
    // A hidden column takes no height, so a stacked pair adds no gap for it.
    if (column->isHidden())
        return 0;
    return column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height();
}

int SideBySideColumns::heightForWidth(int width) const
{
    const int column = columnWidth(width);
    const int first = heightOf(m_first, column);
    const int second = heightOf(m_second, column);
    if (width >= kSideBySideFrom)
        return std::max(first, second);
    return first + (first > 0 && second > 0 ? kGap : 0) + second;
}

QSize SideBySideColumns::sizeHint() const
{
    // Asks for one readable column's width; the parent's layout then sizes the widget through
    // heightForWidth().
    const int width = ScreenFrame::kReadableColumnWidth;
    return {width, heightForWidth(width)};
}

QSize SideBySideColumns::minimumSizeHint() const
{
    return {0, 0};
}

void SideBySideColumns::place()
{
    const int column = columnWidth(width());
    const int used = usedWidth(width());
    const int start = (width() - used) / 2;
    if (sideBySide()) {
        // The first column at the reading start.
        const int firstX = isRightToLeft() ? start + column + kGap : start;
        const int secondX = isRightToLeft() ? start : start + column + kGap;
        m_first->setGeometry(firstX, 0, column, heightOf(m_first, column));
        m_second->setGeometry(secondX, 0, column, heightOf(m_second, column));
    } else {
        const int first = heightOf(m_first, column);
        m_first->setGeometry(start, 0, column, first);
        m_second->setGeometry(start, first + (first > 0 ? kGap : 0), column, heightOf(m_second, column));
    }
    // Signals only when the width in use changes, not on every resize.
    if (used != m_usedWidth) {
        m_usedWidth = used;
        emit arranged();
    }
}

void SideBySideColumns::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SideBySideColumns::event(QEvent *event)
{
    // A column whose content changed (a line shown) asks for room anew.
    if (event->type() == QEvent::LayoutRequest) {
        // Tells the parent layout to ask heightForWidth() again, since a column's height may have
        // changed.
        updateGeometry();
        place();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        place();
    }
    return QWidget::event(event);
}
