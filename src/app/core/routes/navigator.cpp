#include "core/routes/navigator.h"

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QUrl>

#include "core/routes/keyboard_focus.h"
#include "core/routes/overlay_page.h"
#include "core/routes/page_result.h"
#include "core/routes/route_error_screen.h"
#include "core/routes/router_handle.h"
#include "core/utils/logger.h"
#include "core/widgets/accessibility.h"
#include "state/container.h"

Navigator::Navigator(state::Container &container, std::vector<AppRoute> routes, const QString &initialRoute,
                     QWidget *parent)
    : QWidget(parent), m_container(container), m_routes(std::move(routes)) {
    if (auto handle = std::dynamic_pointer_cast<RouterHandle>(container.read(appRouterProvider))) {
        handle->attach(this, this);
        m_handle = handle;
    }
    m_keyboardFocus = new KeyboardFocus(this);
    // A dialog or a sheet hides the pages under it from assistive technology.
    Accessibility::holdLayers(this);
    add(makePage(initialRoute, {}), false);
    qApp->installEventFilter(this);
    // A field would take Alt+Left as a move of its cursor; a shortcut comes
    // first wherever the focus is. Esc goes to the focused widget first
    // (keyPressEvent).
    for (const QKeySequence &keys : {QKeySequence(Qt::AltModifier | Qt::Key_Left), QKeySequence(Qt::Key_Back)})
        new QShortcut(keys, this, this, [this] { goBack(); }, Qt::WidgetWithChildrenShortcut);
}

Navigator::~Navigator() {
    m_destroying = true;
    if (auto handle = m_handle.lock()) handle->attach(nullptr, nullptr);
    // Whoever still waits on a page learns it is gone; nothing can navigate
    // here any more.
    std::vector<Page> pages = std::move(m_stack);
    m_stack.clear();
    for (Page &page : pages)
        page.result->complete();
    // The pages go while the navigator is still whole: what their screens do
    // as they go (a loading dialog's handle closing its page) meets the
    // guards above, not an object whose destructor has finished.
    std::vector<QPointer<QWidget>> children;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        children.emplace_back(child);
    for (const QPointer<QWidget> &child : children)
        delete child.data();
}

Navigator *Navigator::of(const QWidget *widget) {
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *navigator = qobject_cast<const Navigator *>(w)) return const_cast<Navigator *>(navigator);
    return nullptr;
}

const AppRoute *Navigator::routeNamed(const QString &name) const {
    for (const AppRoute &route : m_routes)
        if (route.name == name) return &route;
    return nullptr;
}

const AppRoute *Navigator::routeAt(const QString &path) const {
    for (const AppRoute &route : m_routes)
        if (route.path == path) return &route;
    return nullptr;
}

QWidget *Navigator::buildPage(const AppRoute *route, const QString &requested, const RouteRequest &request) {
    QWidget *screen = nullptr;
    if (route == nullptr) {
        Logger::e(QStringLiteral("Navigation to an unknown route: %1").arg(requested));
    } else {
        try {
            screen = route->build(m_container, request);
            if (screen == nullptr)
                Logger::e(QStringLiteral("Navigation to %1 with a missing or wrongly typed argument (%2)")
                              .arg(requested, QString::fromLatin1(request.argument.type().name())));
        } catch (const std::exception &error) {
            Logger::e(QStringLiteral("The screen of %1 failed: %2").arg(requested, QString::fromUtf8(error.what())));
        } catch (...) {
            Logger::e(QStringLiteral("The screen of %1 failed").arg(requested));
        }
    }
    if (screen == nullptr) screen = new RouteErrorScreen(m_container, requested);
    return screen;
}

Navigator::Page Navigator::makePage(const QString &name, std::any argument) {
    Page page;
    page.name = name;
    page.argument = argument;
    page.widget = buildPage(routeNamed(name), name, RouteRequest{std::move(argument), {}});
    return page;
}

std::shared_ptr<PageResult> Navigator::add(Page page, bool animate) {
    page.result = std::make_shared<PageResult>();
    if (QWidget *below = currentPage(); below != nullptr) {
        QWidget *focus = window()->focusWidget();
        if (focus != nullptr && below->isAncestorOf(focus)) page.opener = focus;
    }
    QWidget *widget = page.widget;
    widget->setParent(this);
    widget->setGeometry(rect());
    m_stack.push_back(std::move(page));
    // A whole page covers what lies below it from its first frame, though
    // that stays drawn beneath its fade: a screen reader reads it alone.
    if (m_stack.back().opaque) Accessibility::setModal(widget);
    widget->show();
    widget->raise();
    if (animate) fadeIn(m_stack.back());
    // Before the page below hides: Qt would move a focus it hides on to
    // the first stop, the back arrow.
    focusTopPage();
    updateVisibility();
    focusTopPage();
    return m_stack.back().result;
}

namespace {

// The first control of `page` in reading order, other than its back
// arrow (unless that is all it has); nullptr while it shows none.
QWidget *firstControlOf(const QWidget *page);

constexpr char kRestingProperty[] = "norvelantaRestsUnderFade";

// A widget Tab stops on: one to act on or type in. A scrolling area or a
// text to read would be a stop with nothing to see; the keys of a widget
// inside an area still scroll it.
bool takesTab(const QWidget *widget) {
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
        widget->focusProxy() != nullptr)
        return false;
    if (qobject_cast<const QScrollArea *>(widget) != nullptr) return false;
    if (const auto *text = qobject_cast<const QTextEdit *>(widget)) return !text->isReadOnly();
    return true;
}

// Qt cannot draw a graphics effect inside another one's pixmap (it warns
// "A paint device can only be painted by one painter at a time" and drops
// the drawing): while a page fades, the effects within it (cross-fades)
// rest, and come back when the fade is over.
void rest(QGraphicsEffect *effect) {
    effect->setEnabled(false);
    effect->setProperty(kRestingProperty, true);
}

void suspendEffectsWithin(const QWidget *page) {
    for (QWidget *child : page->findChildren<QWidget *>())
        if (QGraphicsEffect *effect = child->graphicsEffect(); effect != nullptr && effect->isEnabled()) rest(effect);
}

void resumeEffectsWithin(const QWidget *page) {
    for (QWidget *child : page->findChildren<QWidget *>()) {
        QGraphicsEffect *effect = child->graphicsEffect();
        if (effect == nullptr || !effect->property(kRestingProperty).toBool()) continue;
        effect->setProperty(kRestingProperty, false);
        effect->setEnabled(true);
    }
}

} // namespace

void Navigator::fadeIn(Page &page) {
    QPointer<QWidget> widget = page.widget;
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.0);
    suspendEffectsWithin(widget);
    widget->setGraphicsEffect(effect);
    page.entering = true;
    auto *animation = new QPropertyAnimation(effect, "opacity", this);
    animation->setDuration(kFadeInMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QPropertyAnimation::finished, this, [this, widget] {
        if (widget.isNull()) return;
        for (Page &p : m_stack)
            if (p.widget == widget) p.entering = false;
        // The effect costs a repaint through a pixmap; only the fade needs it.
        widget->setGraphicsEffect(nullptr);
        resumeEffectsWithin(widget);
        updateVisibility();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::updateVisibility() {
    bool covered = false;
    bool entering = false;
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        if (it->widget.isNull()) continue;
        it->widget->setVisible(!covered);
        if (it->entering) entering = true;
        if (it->opaque && !it->entering) covered = true;
    }
    // Replaced pages stay beneath the page fading in over them, then go.
    if (!entering) {
        for (const QPointer<QWidget> &widget : m_leaving)
            if (!widget.isNull()) widget->deleteLater();
        m_leaving.clear();
    }
    emit pagesChanged();
}

void Navigator::retire(std::vector<Page> pages) {
    for (const Page &page : pages)
        if (!page.widget.isNull()) {
            m_leaving.push_back(page.widget);
            Accessibility::setLeaving(page.widget);
        }
    updateVisibility();
    // Last: a waiting coroutine resumes here and may navigate again.
    for (Page &page : pages)
        page.result->complete();
}

QCoro::Task<std::any> Navigator::push(QString name, std::any argument) {
    if (m_destroying) co_return std::any{};
    std::shared_ptr<PageResult> result = add(makePage(name, std::move(argument)), true);
    // Only the result is touched after this: the navigator may be gone.
    co_return co_await result;
}

void Navigator::pushReplacement(QString name, std::any argument) {
    if (m_destroying) return;
    Page page = makePage(name, std::move(argument));
    std::vector<Page> replaced;
    if (!m_stack.empty()) {
        replaced.push_back(std::move(m_stack.back()));
        m_stack.pop_back();
    }
    add(std::move(page), true);
    retire(std::move(replaced));
}

void Navigator::go(QString name, std::any argument) {
    if (m_destroying) return;
    Page page = makePage(name, std::move(argument));
    std::vector<Page> replaced = std::move(m_stack);
    m_stack.clear();
    add(std::move(page), true);
    retire(std::move(replaced));
}

void Navigator::goKeeping(QString name, std::any argument, std::vector<KeptPage> kept) {
    if (m_destroying) return;
    bool keeps = !kept.empty() && m_stack.size() >= kept.size();
    for (std::size_t i = 0; keeps && i < kept.size(); ++i)
        keeps = m_stack[i].name == kept[i].name && (!kept[i].matches || kept[i].matches(m_stack[i].argument));
    if (!keeps) {
        go(std::move(name), std::move(argument));
        return;
    }
    Page page = makePage(name, std::move(argument));
    page.alone = true;
    const auto firstGone = m_stack.begin() + std::ptrdiff_t(kept.size());
    std::vector<Page> replaced(std::make_move_iterator(firstGone), std::make_move_iterator(m_stack.end()));
    m_stack.erase(firstGone, m_stack.end());
    add(std::move(page), true);
    retire(std::move(replaced));
}

void Navigator::goKeepingAll(QString name, std::any argument) {
    if (m_destroying) return;
    Page page = makePage(name, std::move(argument));
    page.alone = true;
    add(std::move(page), true);
}

bool Navigator::returnToKept() {
    if (m_destroying) return false;
    const auto alone = std::find_if(m_stack.rbegin(), m_stack.rend(), [](const Page &page) { return page.alone; });
    if (alone == m_stack.rend() || std::next(alone) == m_stack.rend()) return false;
    const auto firstGone = std::next(alone).base();
    std::vector<Page> closing(std::make_move_iterator(firstGone), std::make_move_iterator(m_stack.end()));
    m_stack.erase(firstGone, m_stack.end());
    // As a pop: gone at once, the kept page in their place.
    for (const Page &page : closing) {
        if (page.widget.isNull()) continue;
        page.widget->hide();
        page.widget->deleteLater();
    }
    updateVisibility();
    focusTopPage();
    for (Page &page : closing)
        page.result->complete();
    return true;
}

void Navigator::goLocation(const QString &location) {
    if (m_destroying) return;
    const QUrl url(location);
    Page page;
    page.name = location;
    const AppRoute *route = routeAt(url.path());
    page.widget = buildPage(route, location, RouteRequest{{}, QUrlQuery(url)});
    if (route != nullptr) page.name = route->name;
    std::vector<Page> replaced = std::move(m_stack);
    m_stack.clear();
    add(std::move(page), true);
    retire(std::move(replaced));
}

QCoro::Task<std::any> Navigator::pushOverlay(QWidget *content, OverlayOptions options) {
    if (m_destroying) {
        delete content;
        co_return std::any{};
    }
    Page page;
    page.widget = new OverlayPage(content, options, this);
    page.opaque = false;
    Accessibility::setModal(page.widget);
    std::shared_ptr<PageResult> result = add(std::move(page), true);
    co_return co_await result;
}

void Navigator::pop(std::any result) {
    if (m_destroying) return;
    if (!canPop()) {
        Logger::e(QStringLiteral("pop with no page below"));
        return;
    }
    Page top = std::move(m_stack.back());
    m_stack.pop_back();
    // Gone in the same frame, the page below in its place: a fade-out kept
    // the closing page drawn over it for 300 ms, and a back press looked as
    // if it had done nothing.
    if (!top.widget.isNull()) {
        Accessibility::setLeaving(top.widget);
        top.widget->hide();
        top.widget->deleteLater();
    }
    updateVisibility();
    refocus(top.opener);
    top.result->complete(std::move(result));
}

void Navigator::closePage(QWidget *page, std::any result) {
    if (m_destroying) return;
    if (!m_stack.empty() && m_stack.back().widget == page) {
        if (canPop()) pop(std::move(result));
        return;
    }
    for (auto it = m_stack.begin(); it != m_stack.end(); ++it) {
        if (it->widget != page) continue;
        Page closed = std::move(*it);
        const auto above = m_stack.erase(it);
        if (!closed.widget.isNull()) Accessibility::setLeaving(closed.widget);
        if (!closed.widget.isNull()) closed.widget->deleteLater();
        // The page that opened from the one closed gives the focus back,
        // when it closes, to what opened that one.
        if (above != m_stack.end() && above->opener.isNull()) above->opener = closed.opener;
        updateVisibility();
        focusTopPage();
        closed.result->complete(std::move(result));
        return;
    }
}

bool Navigator::canPop() const {
    return m_stack.size() > 1 && !m_stack.back().alone;
}

QWidget *Navigator::currentPage() const {
    return m_stack.empty() ? nullptr : m_stack.back().widget.data();
}

QString Navigator::currentName() const {
    return m_stack.empty() ? QString() : m_stack.back().name;
}

QWidget *Navigator::pageAt(int index) const {
    return index >= 0 && index < pageCount() ? m_stack[std::size_t(index)].widget.data() : nullptr;
}

bool Navigator::hasPageBelow(const QWidget *widget) const {
    for (int i = pageCount() - 1; i >= 0; --i) {
        const QWidget *page = pageAt(i);
        if (page != nullptr && (page == widget || page->isAncestorOf(widget)))
            return i > 0 && !m_stack[std::size_t(i)].alone;
    }
    return false;
}

void Navigator::finishTransitions() {
    for (QPropertyAnimation *animation : findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->totalDuration());
}

void Navigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
}

void Navigator::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    focusTopPage();
}

void Navigator::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    focusTopPage();
}

void Navigator::refocus(const QPointer<QWidget> &opener) {
    QWidget *top = currentPage();
    if (top != nullptr && top->isVisible() && !opener.isNull() && top->isAncestorOf(opener) &&
        opener->isVisible() && opener->isEnabled()) {
        m_focusPending = nullptr;
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusTopPage();
}

void Navigator::focusTopPage() {
    QWidget *top = currentPage();
    if (top == nullptr || !top->isVisible()) return;
    // The window's focus child, kept while the window is not active.
    const QWidget *focus = window()->focusWidget();
    QWidget *holder = top;
    if (auto *overlay = qobject_cast<OverlayPage *>(top)) holder = overlay->content();
    if (focus != nullptr && focus != top && focus != holder && top->isAncestorOf(focus)) return;
    m_focusPending = nullptr;
    if (top->property("norvelantaFocusedWhole").toBool()) {
        top->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *first = firstControlOf(top);
    QWidget *parked = first != nullptr ? first : holder;
    parked->setFocus(Qt::OtherFocusReason);
    // The back arrow alone, or nothing yet: the content still to come has
    // the first control.
    if (first == nullptr || first->property("norvelantaBackControl").toBool()) {
        m_focusPending = top;
        m_focusParked = parked;
    }
}

void Navigator::focusFirstControlLater() {
    if (m_focusRetryQueued) return;
    m_focusRetryQueued = true;
    // Once the content that showed is laid out, so that its first control
    // is the first in reading order.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_focusRetryQueued = false;
            QWidget *top = currentPage();
            if (m_focusPending.isNull() || m_focusPending != top) return;
            // Unless the focus moved on meanwhile.
            if (m_focusParked.isNull() || window()->focusWidget() != m_focusParked) {
                m_focusPending = nullptr;
                return;
            }
            QWidget *first = firstControlOf(top);
            if (first != nullptr && !first->property("norvelantaBackControl").toBool()) {
                m_focusPending = nullptr;
                first->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

namespace {

// Whether sibling `a` comes before `b` in reading order: a line above comes
// first; on one line (their heights overlap), the one nearer the line's start.
bool readsBefore(const QWidget *a, const QWidget *b, bool rtl) {
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    const bool sameLine = ra.top() < rb.bottom() && rb.top() < ra.bottom();
    if (!sameLine) return ra.top() < rb.top();
    if (ra.intersects(rb)) return false; // layered: built order
    return rtl ? ra.right() > rb.right() : ra.left() < rb.left();
}

// The widgets of `parent`'s subtree that Tab stops on, in reading order:
// siblings by their places, each one's own widgets right after it, so a
// section that arrives late still reads where it stands.
void collectTabStops(const QWidget *parent, bool rtl, QList<QWidget *> &stops) {
    QList<QWidget *> children;
    for (QObject *object : parent->children())
        if (object->isWidgetType() && !static_cast<QWidget *>(object)->isWindow() &&
            static_cast<QWidget *>(object)->isVisible())
            children << static_cast<QWidget *>(object);
    // An insertion sort: stable, and safe with an order that is only
    // nearly transitive.
    for (qsizetype i = 1; i < children.size(); ++i)
        for (qsizetype k = i; k > 0 && readsBefore(children[k], children[k - 1], rtl); --k)
            children.swapItemsAt(k, k - 1);
    for (QWidget *child : children) {
        if (takesTab(child)) stops << child;
        collectTabStops(child, rtl, stops);
    }
}

QWidget *firstControlOf(const QWidget *page) {
    QList<QWidget *> stops;
    collectTabStops(page, page->layoutDirection() == Qt::RightToLeft, stops);
    for (QWidget *stop : stops)
        if (!stop->property("norvelantaBackControl").toBool()) return stop;
    return stops.isEmpty() ? nullptr : stops.first();
}

} // namespace

bool Navigator::focusNextPrevChild(bool next) {
    QWidget *top = currentPage();
    if (top == nullptr) return QWidget::focusNextPrevChild(next);
    QList<QWidget *> stops;
    collectTabStops(top, top->layoutDirection() == Qt::RightToLeft, stops);
    if (stops.isEmpty()) return true;
    QWidget *from = window()->focusWidget();
    // A field's frame hands its focus to the editor inside: either is "here".
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
        if (stops[i] == from) at = i;
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    QWidget *candidate = stops[to];
    const Qt::FocusReason reason =
        !m_tabKeyDown ? Qt::OtherFocusReason : (next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_tabKeyDown = false;
    candidate->setFocus(reason);
    for (QWidget *w = candidate->parentWidget(); w != nullptr && w != top; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) scroll->ensureWidgetVisible(candidate, 16, 16);
    return true;
}

bool Navigator::isBackKey(const QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_Left && modifiers == Qt::AltModifier) || event->key() == Qt::Key_Back;
}

void Navigator::markBackControl(QAbstractButton *button) {
    button->setProperty("norvelantaBackControl", true);
}

void Navigator::markPoppedOnBack(QWidget *page) {
    page->setProperty("norvelantaPoppedOnBack", true);
}

void Navigator::markFocusedWhole(QWidget *page) {
    page->setProperty("norvelantaFocusedWhole", true);
}

bool Navigator::goBack() {
    if (m_stack.empty() || m_stack.back().widget.isNull()) return false;
    QWidget *top = m_stack.back().widget;
    if (auto *overlay = qobject_cast<OverlayPage *>(top)) {
        if (!overlay->barrierDismissible()) return false;
        closePage(overlay);
        return true;
    }
    for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
        if (!button->property("norvelantaBackControl").toBool() || !button->isVisibleTo(top) || !button->isEnabled())
            continue;
        button->click();
        return true;
    }
    if (top->property("norvelantaPoppedOnBack").toBool() && canPop()) {
        pop();
        return true;
    }
    return false;
}

void Navigator::keyPressEvent(QKeyEvent *event) {
    // Here only when no focused widget took the key first (a video in full
    // screen leaves it on Esc, a sheet closes).
    if (isBackKey(event) && goBack()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event) {
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::KeyPress: {
        if (widget != this && !isAncestorOf(widget)) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            m_tabKeyDown = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
            return false;
        }
        m_tabKeyDown = false;
        // Enter presses a focused button as Space does; a held key presses
        // it once.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button == nullptr || !button->isEnabled() || !button->hasFocus()) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
    case QEvent::KeyRelease:
        m_tabKeyDown = false;
        return false;
    case QEvent::Show:
        if (!m_focusPending.isNull() && m_focusPending->isAncestorOf(widget)) focusFirstControlLater();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (widget != this && isAncestorOf(widget))
            m_keyboardFocus->focusChanged(widget, static_cast<QFocusEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::BackButton) {
            if (type == QEvent::MouseButtonPress) m_tabKeyDown = false;
            return false;
        }
        if (widget != this && !isAncestorOf(widget)) return false;
        // With nothing to go back to, the button is the widget's (and the
        // system's) again.
        if (type == QEvent::MouseButtonPress) m_backPressTaken = goBack();
        const bool taken = m_backPressTaken;
        if (type == QEvent::MouseButtonRelease) m_backPressTaken = false;
        return taken;
    }
    default:
        return false;
    }
}

