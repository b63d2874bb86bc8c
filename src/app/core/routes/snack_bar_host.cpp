#include "core/routes/snack_bar_host.h"

#include <algorithm>

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 16;
// Between the strip and an area it stands above.
constexpr int kGapAboveArea = 8;
const char kKeepClearProperty[] = "snackBarsKeepClear";
// A QScrollArea's widget's own bottom margin, kept while it has room added.
const char kOwnBottomProperty[] = "snackBarOwnBottomMargin";

int clearanceOf(const QAbstractScrollArea *area) {
    return area->property(SnackBarHost::kClearanceProperty).toInt();
}

void setClearance(QAbstractScrollArea *area, int room) {
    if (clearanceOf(area) == room) return;
    area->setProperty(SnackBarHost::kClearanceProperty, room);
    auto *scroll = qobject_cast<QScrollArea *>(area);
    QWidget *content = scroll != nullptr ? scroll->widget() : nullptr;
    if (content == nullptr) return;
    QMargins margins = content->contentsMargins();
    if (!content->property(kOwnBottomProperty).isValid()) content->setProperty(kOwnBottomProperty, margins.bottom());
    margins.setBottom(content->property(kOwnBottomProperty).toInt() + room);
    content->setContentsMargins(margins);
}

// A list running on under the strip: shown, scrolling up and down, longer
// than its view. One that fits gains no scrolling it did not have.
bool runsUnder(const QAbstractScrollArea *area, const QWidget *parent, const QRect &strip) {
    if (!area->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return false;
    if (area->verticalScrollBar()->maximum() <= 0 && clearanceOf(area) == 0) return false;
    const QWidget *viewport = area->viewport();
    const QRect shown = viewport->visibleRegion().boundingRect();
    if (shown.isEmpty()) return false;
    const QRect inParent = shown.translated(viewport->mapTo(parent, QPoint(0, 0)));
    return inParent.intersects(strip) && inParent.bottom() > strip.top();
}
} // namespace

// Tells the host when a kept-clear area shows, hides, moves or resizes.
class SnackBarKeepClearWatcher final : public QObject {
public:
    explicit SnackBarKeepClearWatcher(QWidget *area) : QObject(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (SnackBarHost *host = SnackBarHost::of(static_cast<QWidget *>(watched))) host->place();
            break;
        default:
            break;
        }
        return false;
    }
};

void SnackBarHost::keepClear(QWidget *area) {
    if (area == nullptr || keptClear(area)) return;
    area->setProperty(kKeepClearProperty, true);
    new SnackBarKeepClearWatcher(area);
}

bool SnackBarHost::keptClear(const QWidget *area) {
    return area != nullptr && area->property(kKeepClearProperty).toBool();
}

SnackBarHost::SnackBarHost(QWidget *parent, std::shared_ptr<state::Clock> clock)
    : QWidget(parent), m_layout(new QVBoxLayout(this)),
      m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>()) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    parent->installEventFilter(this);
    hide();
}

SnackBarHost::~SnackBarHost() {
    // The messages die after this object's members: their deletion must not
    // reach the queue any more.
    for (QObject *child : children())
        disconnect(child, &QObject::destroyed, this, nullptr);
}

SnackBarHost *SnackBarHost::of(const QWidget *widget) {
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *host = w->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly)) return host;
    return nullptr;
}

void SnackBarHost::showMessage(QWidget *message) {
    m_layout->addWidget(message);
    message->show();
    place();
}

void SnackBarHost::removeMessage(QWidget *message) {
    if (message == nullptr || message->parentWidget() != this) return;
    std::erase_if(m_queue, [message](const Queued &queued) { return queued.message == message; });
    const bool wasCurrent = message == m_current;
    m_layout->removeWidget(message);
    message->deleteLater();
    message->hide();
    if (wasCurrent) {
        m_current = nullptr;
        m_timer.cancel();
        showNextQueued();
    }
    place();
}

void SnackBarHost::enqueueMessage(QWidget *message, std::chrono::milliseconds displayTime) {
    // Owned and hidden while it waits, so removeMessage and deletion work
    // on it as on a shown one.
    message->hide();
    message->setParent(this);
    // Deleted from outside: the queue moves on instead of waiting on it.
    connect(message, &QObject::destroyed, this, [this, message] {
        // Compared by address too: the guards may not be cleared yet.
        const auto gone = [message](const Queued &queued) {
            return queued.message.isNull() || queued.message.data() == message;
        };
        std::erase_if(m_queue, gone);
        if (m_current.isNull() || m_current.data() == message) {
            m_current = nullptr;
            if (m_timer.active()) {
                m_timer.cancel();
                showNextQueued();
            }
        }
    });
    m_queue.push_back({message, displayTime});
    showNextQueued();
}

int SnackBarHost::waitingCount() const {
    return int(std::count_if(m_queue.begin(), m_queue.end(), [](const Queued &q) { return !q.message.isNull(); }));
}

void SnackBarHost::showNextQueued() {
    if (!m_current.isNull()) return;
    while (!m_queue.empty()) {
        Queued next = m_queue.front();
        m_queue.pop_front();
        if (next.message.isNull()) continue;
        m_current = next.message;
        m_timer = m_clock->start(next.displayTime, false, [this] { dismissCurrent(); });
        showMessage(next.message);
        return;
    }
}

void SnackBarHost::dismissCurrent() {
    if (QWidget *current = m_current)
        removeMessage(current);
    else
        showNextQueued();
}

QList<QWidget *> SnackBarHost::messages() const {
    QList<QWidget *> shown;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *w = m_layout->itemAt(i)->widget(); w != nullptr && !w->isHidden()) shown << w;
    return shown;
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

bool SnackBarHost::event(QEvent *event) {
    // A message that deletes itself leaves the layout; the strip follows.
    if (event->type() == QEvent::ChildRemoved || event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void SnackBarHost::place() {
    QWidget *parent = parentWidget();
    if (parent == nullptr) return;
    if (messages().isEmpty()) {
        hide();
        clearListsLater();
        return;
    }
    const int width = qMax(0, parent->width() - 2 * kMargin);
    const int height = qMin(m_layout->sizeHint().height(), parent->height());
    // The parts of kept-clear areas on view now, in the parent's coordinates.
    QList<QRect> areas;
    for (const QWidget *area : parent->findChildren<QWidget *>()) {
        if (!keptClear(area) || !area->isVisible()) continue;
        const QRect shown = area->visibleRegion().boundingRect();
        if (!shown.isEmpty()) areas << shown.translated(area->mapTo(parent, QPoint(0, 0)));
    }
    // Up above each area the strip would cover; each lifts it once at most.
    int bottom = parent->height() - kMargin;
    for (bool lifted = true; lifted;) {
        lifted = false;
        const QRect strip(kMargin, bottom - height, width, height);
        for (const QRect &area : std::as_const(areas)) {
            if (area.intersects(strip)) {
                bottom = area.top() - kGapAboveArea;
                lifted = true;
            }
        }
    }
    setGeometry(kMargin, qMax(0, bottom - height), width, height);
    show();
    raise();
    clearListsLater();
}

void SnackBarHost::clearListsLater() {
    // Not while a layout or a page's teardown calls place: the room changes
    // the lists' layouts.
    if (m_clearPending) return;
    m_clearPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_clearPending = false;
            clearLists(isVisible() ? geometry() : QRect());
        },
        Qt::QueuedConnection);
}

void SnackBarHost::clearLists(const QRect &strip) {
    QWidget *parent = parentWidget();
    QList<QPointer<QAbstractScrollArea>> cleared;
    if (parent != nullptr && !strip.isEmpty()) {
        const QList<QAbstractScrollArea *> areas = parent->findChildren<QAbstractScrollArea *>();
        for (QAbstractScrollArea *area : areas) {
            if (isAncestorOf(area) || !runsUnder(area, parent, strip)) continue;
            // The outermost list only: an inner one scrolls with it.
            bool inner = false;
            for (QWidget *w = area->parentWidget(); w != nullptr && w != parent && !inner; w = w->parentWidget())
                if (auto *outer = qobject_cast<QAbstractScrollArea *>(w)) inner = runsUnder(outer, parent, strip);
            if (inner) continue;
            const QWidget *viewport = area->viewport();
            const int viewBottom = viewport->mapTo(parent, QPoint(0, viewport->height())).y();
            setClearance(area, qMax(0, viewBottom - strip.top() + kGapAboveArea));
            cleared << area;
        }
    }
    for (const QPointer<QAbstractScrollArea> &area : std::as_const(m_cleared))
        if (!area.isNull() && !cleared.contains(area)) setClearance(area, 0);
    m_cleared = cleared;
}
