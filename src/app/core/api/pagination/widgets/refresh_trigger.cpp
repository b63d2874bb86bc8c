/*
 * Implements the refresh trigger by filtering events on the scroll area's viewport, the area, the
 * host and, once the host is shown, its window. Every path (the action's shortcut, an F5 that
 * reaches the window unhandled, a wheel turn up at the top) ends in start(). start() refuses to
 * run again while a refresh runs, places and shows the indicator, and launches run(). run() awaits
 * the caller's refresh coroutine, then clears the running state and hides the indicator, unless
 * the trigger was destroyed in the meantime.
 */
#include "core/api/pagination/widgets/refresh_trigger.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/spinners.h"

namespace {

// The spinning ring shown at the top while a refresh runs, on a white disc.
class RefreshIndicator final : public QWidget {
public:
    explicit RefreshIndicator(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("refreshIndicator"));
        setFixedSize(40, 40);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The 22-pixel ring is centred in the 40-pixel square, at (9, 9), since (40 - 22) / 2 = 9
        // on each axis.
        auto *ring = new RingSpinner(22, AppTheme::primary(), 2.5, 1000, this);
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        ring->move((width() - 22) / 2, (height() - 22) / 2);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().white());
        // The disc is inset by 2 on every side, so it is 36 across inside the 40-pixel box.
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
};

} // namespace

RefreshTrigger::RefreshTrigger(QWidget *host, QAbstractScrollArea *area, Refresh refresh)
    : QObject(host), m_host(host), m_area(area), m_refresh(std::move(refresh)), m_action(new QAction(host)),
      m_indicator(new RefreshIndicator(host)) {
    m_action->setShortcut(QKeySequence::Refresh);
    // The shortcut fires only while focus is in the host or one of its children; an F5 pressed
    // elsewhere is caught by the window filter instead.
    m_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_action, &QAction::triggered, this, [this] { start(); });
    host->addAction(m_action);
    m_indicator->hide();
    // The wheel reaches the viewport before the area scrolls, so the bar
    // still tells whether it was at the top.
    area->viewport()->installEventFilter(this);
    area->installEventFilter(this);
    host->installEventFilter(this);
}

void RefreshTrigger::start() {
    // A trigger that comes while a refresh runs is dropped, so the refresh coroutine is never
    // running twice at once.
    if (m_running) return;
    m_running = true;
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
    // run() is not awaited here, so start() returns while the refresh may still be in progress.
    run();
}

QCoro::Task<> RefreshTrigger::run() {
    // The trigger may be destroyed with its host while the refresh is awaited; the QPointer lets
    // run() check afterwards whether its members still exist.
    QPointer<RefreshTrigger> self(this);
    QCoro::Task<> refreshing = m_refresh();
    co_await std::move(refreshing);
    if (!self) co_return;
    m_running = false;
    m_indicator->hide();
}

void RefreshTrigger::placeIndicator() {
    // The area's rectangle is mapped into host coordinates because the indicator is the host's
    // child; the indicator then sits horizontally centred, 12 pixels below the area's top.
    const QRect area(m_area->mapTo(m_host, QPoint(0, 0)), m_area->size());
    m_indicator->move(area.center().x() - m_indicator->width() / 2, area.top() + 12);
}

bool RefreshTrigger::shown() const {
    if (!m_host->isVisible()) return false;
    const Navigator *navigator = Navigator::of(m_host);
    const QWidget *top = navigator != nullptr ? navigator->currentPage() : nullptr;
    // Outside a navigator, being visible is enough; inside one, the host must lie under the
    // current page, so a list on a covered page ignores F5.
    return navigator == nullptr || (top != nullptr && top->isAncestorOf(m_host));
}

bool RefreshTrigger::eventFilter(QObject *watched, QEvent *event) {
    // Each show in a different window moves the window filter to that window.
    if (watched == m_host && event->type() == QEvent::Show && m_window != m_host->window()) {
        // A key nothing on the page took ends at the window.
        if (m_window) m_window->removeEventFilter(this);
        m_window = m_host->window();
        m_window->installEventFilter(this);
    } else if (watched == m_window && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->matches(QKeySequence::Refresh) &&
               shown()) {
        start();
        // Returning true consumes this F5, so nothing else handles it.
        return true;
    }
    if (event->type() == QEvent::Wheel && watched == m_area->viewport()) {
        const QScrollBar *bar = m_area->verticalScrollBar();
        // Only an upward turn (positive y delta) while the bar is at its minimum starts a refresh;
        // an upward turn that still has room to scroll does not.
        if (static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 && bar->value() == bar->minimum()) start();
    } else if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        placeIndicator();
    }
    // Apart from the F5 above, no event is swallowed, so the wheel still scrolls the area.
    return QObject::eventFilter(watched, event);
}
