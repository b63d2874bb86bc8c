#include "features/courses/presentation/widgets/lazy_rows.h"

#include <algorithm>
#include <limits>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace {
// What an unmeasured row counts as before any row has been measured.
constexpr int kDefaultRowHeight = 64;
const char *const kIndexProperty = "lazyRowIndex";
} // namespace

LazyRows::LazyRows(int count, Builder builder, int spacing, int bottomPadding, QWidget *parent)
    : QWidget(parent), m_count(std::max(0, count)), m_builder(std::move(builder)), m_spacing(spacing),
      m_bottomPadding(bottomPadding), m_heights(static_cast<std::size_t>(m_count), -1)
{
    setObjectName(QStringLiteral("lazyRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *LazyRows::rowWidget(int index) const
{
    const auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : it->second;
}

int LazyRows::rowHeight(int index) const
{
    const int h = m_heights[static_cast<std::size_t>(index)];
    if (h >= 0)
        return h;
    return m_measuredCount ? static_cast<int>(m_measuredSum / m_measuredCount) : kDefaultRowHeight;
}

void LazyRows::recomputeTops()
{
    m_topsDirty = false;
    m_tops.resize(static_cast<std::size_t>(m_count));
    qint64 y = 0;
    for (int i = 0; i < m_count; ++i) {
        m_tops[static_cast<std::size_t>(i)] = y;
        y += rowHeight(i) + m_spacing;
    }
}

qint64 LazyRows::rowTop(int index) const
{
    return m_tops[static_cast<std::size_t>(index)];
}

int LazyRows::rowAt(qint64 y) const
{
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return static_cast<int>(std::clamp<qint64>((it - m_tops.begin()) - 1, 0, std::max(0, m_count - 1)));
}

qint64 LazyRows::totalHeight() const
{
    if (m_count == 0)
        return 0;
    if (m_topsDirty)
        const_cast<LazyRows *>(this)->recomputeTops();
    return rowTop(m_count - 1) + rowHeight(m_count - 1) + m_bottomPadding;
}

QSize LazyRows::sizeHint() const
{
    return {0, static_cast<int>(std::min<qint64>(totalHeight(), QWIDGETSIZE_MAX))};
}

QSize LazyRows::minimumSizeHint() const
{
    return sizeHint();
}

int LazyRows::heightForWidth(int) const
{
    return sizeHint().height();
}

void LazyRows::attach()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (area == m_area)
        return;
    if (m_area) {
        m_area->viewport()->removeEventFilter(this);
        disconnect(m_scrolled);
    }
    m_area = area;
    if (m_area) {
        m_area->viewport()->installEventFilter(this);
        m_scrolled = connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    }
}

void LazyRows::scheduleFill()
{
    if (m_fillPosted)
        return;
    m_fillPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fillPosted = false;
            fill();
        },
        Qt::QueuedConnection);
}

bool LazyRows::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        attach();
        scheduleFill();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        scheduleFill();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool LazyRows::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize) {
        scheduleFill();
    } else if (event->type() == QEvent::LayoutRequest) {
        // A row that changed its content is measured again.
        const QVariant index = watched->property(kIndexProperty);
        if (index.isValid()) {
            const auto i = static_cast<std::size_t>(index.toInt());
            if (i < m_heights.size() && m_heights[i] >= 0) {
                m_measuredSum -= m_heights[i];
                --m_measuredCount;
                m_heights[i] = -1;
                m_topsDirty = true;
            }
            scheduleFill();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LazyRows::drop(int index)
{
    const auto it = m_rows.find(index);
    if (it == m_rows.end())
        return;
    // Deleted later: the row may be the one an event is being delivered to.
    it->second->removeEventFilter(this);
    it->second->hide();
    it->second->deleteLater();
    m_rows.erase(it);
}

void LazyRows::fill()
{
    if (m_filling || !isVisible() || m_count == 0 || width() <= 0)
        return;
    m_filling = true;
    const qint64 before = totalHeight();
    const int width = this->width();
    if (width != m_width) {
        // A new width can change every row's height.
        std::fill(m_heights.begin(), m_heights.end(), -1);
        m_measuredSum = 0;
        m_measuredCount = 0;
        m_topsDirty = true;
        m_width = width;
    }

    // The part of the column in view, a view's height beyond on each side.
    QWidget *port = m_area ? m_area->viewport() : window();
    const QPoint origin = mapFrom(port, QPoint(0, 0));
    const int margin = port->height();
    const qint64 wantedTop = qint64(origin.y()) - margin;
    const qint64 wantedBottom = qint64(origin.y()) + port->height() + margin;

    int first = 0, last = -1;
    for (int pass = 0; pass < 4; ++pass) {
        if (m_topsDirty)
            recomputeTops();
        if (wantedBottom < 0 || wantedTop > totalHeight()) {
            last = -1;
            break;
        }
        first = rowAt(wantedTop);
        last = rowAt(wantedBottom);
        bool moved = false;
        for (int index = first; index <= last; ++index) {
            QWidget *&row = m_rows[index];
            if (!row) {
                row = m_builder ? m_builder(index) : nullptr;
                if (!row)
                    row = new QWidget;
                row->setParent(this);
                row->setProperty(kIndexProperty, index);
                row->installEventFilter(this);
                row->show();
            }
            int &height = m_heights[static_cast<std::size_t>(index)];
            if (height < 0) {
                const int estimate = rowHeight(index);
                row->ensurePolished();
                const int asked = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
                height = std::max(0, asked < 0 ? row->minimumSizeHint().height() : asked);
                m_measuredSum += height;
                ++m_measuredCount;
                moved = moved || height != estimate;
            }
        }
        if (!moved)
            break;
        m_topsDirty = true;
    }
    if (m_topsDirty)
        recomputeTops();

    // Rows further away than the made span on either side go.
    const int span = last >= first ? last - first + 1 : 0;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int index = it->first;
        ++it;
        if (last < first || index < first - span || index > last + span)
            drop(index);
    }
    for (const auto &[index, row] : m_rows)
        row->setGeometry(0, static_cast<int>(rowTop(index)), width, rowHeight(index));

    m_filling = false;
    if (totalHeight() != before)
        updateGeometry();
}
