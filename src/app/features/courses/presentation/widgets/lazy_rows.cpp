#include "features/courses/presentation/widgets/lazy_rows.h"

#include <algorithm>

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
      m_bottomPadding(bottomPadding), m_heights(kDefaultRowHeight)
{
    setObjectName(QStringLiteral("lazyRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_heights.reset(m_count);
    m_heights.setGap(m_spacing);
}

QWidget *LazyRows::rowWidget(int index) const
{
    const auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : it->second;
}

qint64 LazyRows::columnHeight() const
{
    return m_count == 0 ? 0 : m_heights.total() + m_bottomPadding;
}

int LazyRows::shownHeight() const
{
    return static_cast<int>(std::min<qint64>(columnHeight(), kTallest));
}

qint64 LazyRows::columnAt(int y, int viewHeight) const
{
    const qint64 column = columnHeight();
    const int shown = shownHeight();
    if (column <= shown || shown <= viewHeight)
        return y;
    // The view's tops over the widget map onto its tops over the column.
    const qint64 top = std::clamp(y, 0, shown - viewHeight);
    return top * (column - viewHeight) / (shown - viewHeight);
}

QSize LazyRows::sizeHint() const
{
    return {0, shownHeight()};
}

QSize LazyRows::minimumSizeHint() const
{
    return sizeHint();
}

int LazyRows::heightForWidth(int) const
{
    return shownHeight();
}

void LazyRows::attach()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (area == m_area)
        return;
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    if (m_area)
        disconnect(m_scrolled);
    m_area = area;
    m_viewport = area ? area->viewport() : nullptr;
    if (m_area) {
        m_viewport->installEventFilter(this);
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
    // The view's events go on while the area's destructor takes it down, when
    // nothing of the area may be called: the view is known by its own pointer.
    if (event->type() == QEvent::Resize && watched == m_viewport) {
        scheduleFill();
    } else if (event->type() == QEvent::LayoutRequest) {
        // A row that changed its content is measured again.
        const QVariant index = watched->property(kIndexProperty);
        if (index.isValid()) {
            if (const int i = index.toInt(); i >= 0 && i < m_count)
                m_heights.forget(i);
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
    const int before = shownHeight();
    const int width = this->width();
    if (width != m_width) {
        // A new width can change every row's height.
        m_heights.forgetAll();
        m_width = width;
    }

    // The part of the column in view, a view's height beyond on each side.
    QWidget *port = m_viewport ? m_viewport.data() : window();
    const int viewTop = mapFrom(port, QPoint(0, 0)).y();
    const int viewHeight = port->height();
    // Rows sit at their top in the column plus `offset` in the widget.
    qint64 offset = 0;
    int first = 0, last = -1;
    int made = 0;
    bool left = false;
    for (int pass = 0; pass < 4; ++pass) {
        const int anchor = std::clamp(viewTop, 0, std::max(0, shownHeight() - viewHeight));
        offset = anchor - columnAt(anchor, viewHeight);
        const qint64 wantedTop = viewTop - viewHeight - offset;
        const qint64 wantedBottom = qint64(viewTop) + 2 * viewHeight - offset;
        if (wantedBottom < 0 || wantedTop > columnHeight()) {
            last = -1;
            break;
        }
        first = m_heights.rowAt(wantedTop);
        last = m_heights.rowAt(wantedBottom);
        const int inViewFirst = m_heights.rowAt(viewTop - offset);
        const int inViewLast = m_heights.rowAt(qint64(viewTop) + viewHeight - offset);
        bool moved = false;
        // The rows in view first, then the margin's outwards from it.
        std::vector<int> order;
        order.reserve(size_t(last - first + 1));
        for (int index = inViewFirst; index <= inViewLast; ++index)
            order.push_back(index);
        for (int step = 1; inViewFirst - step >= first || inViewLast + step <= last; ++step) {
            if (inViewLast + step <= last) order.push_back(inViewLast + step);
            if (inViewFirst - step >= first) order.push_back(inViewFirst - step);
        }
        for (const int index : order) {
            auto found = m_rows.find(index);
            if (found == m_rows.end()) {
                if (made >= kRowsPerTurn) {
                    left = true;
                    continue;
                }
                QWidget *row = m_builder ? m_builder(index) : nullptr;
                if (!row)
                    row = new QWidget;
                row->setParent(this);
                row->setProperty(kIndexProperty, index);
                row->installEventFilter(this);
                row->show();
                found = m_rows.emplace(index, row).first;
                ++made;
            }
            QWidget *row = found->second;
            if (!m_heights.isMeasured(index)) {
                row->ensurePolished();
                const int asked = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
                moved = m_heights.measure(index, asked < 0 ? row->minimumSizeHint().height() : asked) || moved;
            }
        }
        if (!moved)
            break;
    }

    // Rows further away than the made span on either side go.
    const int span = last >= first ? last - first + 1 : 0;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int index = it->first;
        ++it;
        if (last < first || index < first - span || index > last + span)
            drop(index);
    }
    for (const auto &[index, row] : m_rows)
        row->setGeometry(0, static_cast<int>(m_heights.top(index) + offset), width, m_heights.height(index));

    m_filling = false;
    if (shownHeight() != before)
        updateGeometry();
    // The rest on the next turns.
    if (left)
        scheduleFill();
}
