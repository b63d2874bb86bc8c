/*
 * Shows one transient message at a time in a strip along the parent's bottom edge, lifted above
 * any marked areas it would otherwise cover. Messages wait in a queue with a display time; a clock
 * timer dismisses the current one, and removal or outside deletion moves on to the next. Marked
 * areas carry a property and a watcher that re-places the host when they change. The host
 * publishes the rectangle it takes up, and SnackBarRoom tells a widget how much of itself that
 * rectangle overlaps.
 */
#include "core/routes/snack_bar_host.h"

#include <algorithm>

#include <QEvent>
#include <QVBoxLayout>

#include "core/routes/navigator.h"

namespace {
constexpr int kMargin = 16;
// Between the strip and an area it stands above.
constexpr int kGapAboveArea = 8;
// The mark is a dynamic property on the area itself, so any host that searches the area's widget
// tree finds it.
const char kKeepClearProperty[] = "snackBarsKeepClear";

// The part of `widget` its ancestors up to `top` leave on view, in `top`'s
// coordinates. Siblings over it do not count: a page fading out over a page
// does not hide that page's areas.
QRect onView(const QWidget *widget, const QWidget *top) {
    // Each ancestor's rectangle clips the result, so a widget outside its ancestors' bounds gives
    // an empty rectangle.
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget *w = widget->parentWidget(); w != nullptr && w != top; w = w->parentWidget())
        shown &= QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    return shown & top->rect();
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
    // A second call is ignored, so each area has at most one watcher.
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
    followNavigator();
}

void SnackBarHost::followNavigator() {
    // The navigator is looked up once and then kept; a host created before its navigator finds it
    // on a later place().
    if (!m_navigator.isNull() || parentWidget() == nullptr) return;
    m_navigator = parentWidget()->findChild<Navigator *>();
    if (!m_navigator.isNull()) connect(m_navigator, &Navigator::pagesChanged, this, &SnackBarHost::place);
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
    // Read before the widget leaves the layout; the next queued message starts only when the
    // removed one was current.
    const bool wasCurrent = message == m_current;
    m_layout->removeWidget(message);
    message->deleteLater();
    // Hidden at once because deleteLater deletes only on a later turn of the event loop, and
    // messages() skips hidden widgets.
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
    // Entries whose message is already gone are dropped until a live one turns up; its timer
    // starts before it is shown.
    while (!m_queue.empty()) {
        Queued next = m_queue.front();
        m_queue.pop_front();
        if (next.message.isNull()) continue;
        m_current = next.message;
        // The timer runs for that message's own display time, for example 4000 ms, after which
        // dismissCurrent removes it and starts the next.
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

QList<QRect> SnackBarHost::areasToKeepClear() const {
    const QWidget *parent = parentWidget();
    QList<QRect> areas;
    for (const QWidget *area : parent->findChildren<QWidget *>()) {
        if (!keptClear(area) || !area->isVisible()) continue;
        // In the navigator: only on a page of its stack (a page on its way
        // out is shown no more).
        if (!m_navigator.isNull() && m_navigator->isAncestorOf(area)) {
            bool held = false;
            for (int i = 0; i < m_navigator->pageCount() && !held; ++i) {
                const QWidget *page = m_navigator->pageAt(i);
                held = page != nullptr && (page == area || page->isAncestorOf(area));
            }
            if (!held) continue;
        }
        const QRect shown = onView(area, parent);
        if (!shown.isEmpty()) areas << shown;
    }
    return areas;
}

void SnackBarHost::place() {
    QWidget *parent = parentWidget();
    if (parent == nullptr) return;
    followNavigator();
    QRect room;
    if (messages().isEmpty()) {
        hide();
    } else {
        const int width = qMax(0, parent->width() - 2 * kMargin);
        const int height = qMin(m_layout->sizeHint().height(), parent->height());
        const QList<QRect> areas = areasToKeepClear();
        // Up above each area the strip would cover; each lifts it once at most.
        int bottom = parent->height() - kMargin;
        // Repeats until a pass lifts nothing, since one lift can move the strip onto another area,
        // and each lift lowers bottom by at least nine pixels. Example: parent 800 high, strip 60
        // high, so bottom starts at 784; an area with top 700 that overlaps the strip lifts bottom
        // to 692, and the strip then spans 632 to 692.
        for (bool lifted = true; lifted;) {
            lifted = false;
            const QRect strip(kMargin, bottom - height, width, height);
            for (const QRect &area : areas) {
                if (area.intersects(strip)) {
                    bottom = area.top() - kGapAboveArea;
                    lifted = true;
                }
            }
        }
        // qMax keeps the strip inside the parent even when the lifts would push it past the top
        // edge.
        setGeometry(kMargin, qMax(0, bottom - height), width, height);
        show();
        raise();
        // The published room reaches kGapAboveArea above the strip, so widgets that read it keep
        // that gap clear as well.
        room = geometry().adjusted(0, -kGapAboveArea, 0, 0);
    }
    if (room != m_room) {
        m_room = room;
        emit roomChanged();
    }
}

int SnackBarHost::roomUnder(const QWidget *widget) const {
    const QWidget *parent = parentWidget();
    if (m_room.isEmpty() || parent == nullptr || widget == nullptr) return 0;
    const QRect shown(widget->mapTo(parent, QPoint(0, 0)), widget->size());
    if (!shown.intersects(m_room)) return 0;
    // Counts the widget's rows from the room's top down to its own bottom. Example: room top 624
    // and widget bottom row 699 give 76.
    return qMax(0, shown.bottom() - m_room.top() + 1);
}

SnackBarRoom::SnackBarRoom(QWidget *widget, std::function<void(int room)> apply)
    : QObject(widget), m_widget(widget), m_apply(std::move(apply)) {
    widget->installEventFilter(this);
}

void SnackBarRoom::update() {
    SnackBarHost *host = SnackBarHost::of(m_widget);
    // Follows the nearest host as the widget moves between trees, keeping only one connection to
    // it.
    if (host != m_host) {
        if (!m_host.isNull()) disconnect(m_host, nullptr, this, nullptr);
        m_host = host;
        if (host != nullptr) connect(host, &SnackBarHost::roomChanged, this, &SnackBarRoom::update);
    }
    const int room = host != nullptr && m_widget->isVisible() ? host->roomUnder(m_widget) : 0;
    // m_apply runs only when the amount changes, so the same room is never applied twice in a row.
    if (room == m_applied) return;
    m_applied = room;
    m_apply(room);
}

bool SnackBarRoom::eventFilter(QObject *watched, QEvent *event) {
    // A show, resize or move of the widget itself re-checks its room; the host's roomChanged
    // covers changes on the strip's side.
    if (watched == m_widget &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    return QObject::eventFilter(watched, event);
}
