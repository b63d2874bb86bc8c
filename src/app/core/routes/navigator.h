#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "core/routes/app_route.h"
#include "core/routes/app_router.h"

class KeyboardFocus;
class PageResult;
class QAbstractButton;
class QKeyEvent;
class QPropertyAnimation;

// How an overlay page (a dialog or a bottom sheet) sits on the page below.
struct OverlayOptions {
    enum class Placement { Center, Bottom };
    Placement placement = Placement::Center;
    QColor barrierColor = QColor(0, 0, 0, 138);
    // A click on the barrier closes the overlay with no value.
    bool barrierDismissible = true;
};

// The widget that holds every page of the app, one stack of them, and the
// router the whole app navigates with (attached to appRouterProvider's
// handle when made).
//
// Screens are QWidgets constructed with `state::Container &` first (then
// their route's values, then the parent): the route builders pass the
// container this navigator was made with. That is the one pattern; a screen
// reaches everything else through the container.
//
// The stack changes at once: when push, go, pop or pushReplacement returns,
// currentPage() and pageCount() are final. The fade (200 ms in for an
// opening page) is cosmetic and runs afterwards; a popped page goes at once,
// uncovering the page below in the same frame. Covered pages are hidden, not
// destroyed, so they keep their state; popped pages are destroyed on the
// next turn, replaced ones when the fade over them is over.
//
// Dialogs and bottom sheets are overlay pages of this stack: pushOverlay puts
// a barrier over the current page (which then cannot be clicked) with the
// content on it, pop closes it, and whatever covers the navigator covers
// them too.
class Navigator : public QWidget, public AppRouter {
    Q_OBJECT

public:
    static constexpr int kFadeInMs = 200;

    // Starts with `initialRoute` on the stack, shown without a fade.
    Navigator(state::Container &container, std::vector<AppRoute> routes, const QString &initialRoute,
              QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget`, or nullptr.
    static Navigator *of(const QWidget *widget);

    QCoro::Task<std::any> push(QString name, std::any argument = {}) override;
    void pushReplacement(QString name, std::any argument = {}) override;
    void go(QString name, std::any argument = {}) override;
    void pop(std::any result = {}) override;
    // False while the page on top stands alone (goKeeping).
    bool canPop() const override;
    void goKeeping(QString name, std::any argument, std::vector<KeptPage> kept) override;
    void goKeepingAll(QString name, std::any argument = {}) override;
    bool returnToKept() override;

    // Replaces the stack by the route of a location: its path and query
    // ("/course?slug=x"); unknown paths show the error page.
    void goLocation(const QString &location) override;

    // Opens `content` (ownership passes) as an overlay page; completes with
    // the value it is popped with.
    QCoro::Task<std::any> pushOverlay(QWidget *content, OverlayOptions options = {});
    // Closes `page` wherever it is in the stack (pop when it is on top).
    void closePage(QWidget *page, std::any result = {});

    int pageCount() const { return int(m_stack.size()); }
    QWidget *currentPage() const;
    // The route name of the top page; empty for an overlay.
    QString currentName() const;
    QWidget *pageAt(int index) const;
    // Whether the page holding `widget` has a page below it on the stack.
    // A screen knows this only once it is on the stack, not while it is built.
    bool hasPageBelow(const QWidget *widget) const;

signals:
    // The stack or what it shows changed: a push, pop, replacement or go,
    // or a fade's end.
    void pagesChanged();

public:
    // Brings every running fade to its end at once (its cleanup included).
    void finishTransitions();

    // The back rule of the keyboard and the mouse (Esc when no focused widget
    // took it, Alt+Left and the back key as the window's shortcuts, the
    // mouse's back button): a dismissible overlay on top closes; a page
    // presses its back control, the one its app bar shows; a page marked to
    // pop on back without one (it has no app bar) pops when it can. False
    // when there is nothing to go back with (a hidden arrow is no back
    // control).
    bool goBack();
    // Marks `button` as its page's back control for goBack.
    static void markBackControl(QAbstractButton *button);
    // Marks `page`, which shows no back control, as popped by goBack.
    static void markPoppedOnBack(QWidget *page);
    // Marks `page`, whose keys drive what it shows (a video), as taking the
    // focus itself as it opens, not its first control: Space there plays.
    static void markFocusedWhole(QWidget *page);
    static bool isBackKey(const QKeyEvent *event);

    KeyboardFocus *keyboardFocus() const { return m_keyboardFocus; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The focus given to the navigator itself goes on into the page on top.
    void focusInEvent(QFocusEvent *event) override;
    // The one filter of the whole application: the mouse's back button (the
    // widget under the pointer may take every button), the focus changes
    // the keyboard's mark follows, and Enter on a focused button.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab stay within the page on top (a dialog keeps them)
    // and go in reading order, lines from the top, each from its start
    // (the right in Arabic).
    bool focusNextPrevChild(bool next) override;

private:
    struct Page {
        QString name;
        QPointer<QWidget> widget;
        // What the page was built with, for goKeeping to compare.
        std::any argument;
        bool opaque = true;
        bool entering = false;
        // Shown by goKeeping: nothing below it is gone back to.
        bool alone = false;
        std::shared_ptr<PageResult> result;
        // The control that had the focus when this page opened: it has it
        // again when this page closes.
        QPointer<QWidget> opener;
    };

    QWidget *buildPage(const AppRoute *route, const QString &requested, const RouteRequest &request);
    const AppRoute *routeNamed(const QString &name) const;
    const AppRoute *routeAt(const QString &path) const;
    Page makePage(const QString &name, std::any argument);
    std::shared_ptr<PageResult> add(Page page, bool animate);
    // Takes pages off the stack: they complete with no value and are
    // destroyed once the page now entering is in.
    void retire(std::vector<Page> pages);
    void fadeIn(Page &page);
    void updateVisibility();
    // Puts the keyboard focus inside the page on top, unless it is there:
    // on its first control (not its back arrow), or on its back arrow or the
    // page itself until its other controls show (its content may come later).
    void focusTopPage();
    // Gives the focus back to `opener` when it is in the page on top, else
    // as focusTopPage does.
    void refocus(const QPointer<QWidget> &opener);
    // The page on top still holds the focus itself: its first control, once
    // one shows, takes it.
    void focusFirstControlLater();

    state::Container &m_container;
    std::weak_ptr<class RouterHandle> m_handle;
    bool m_destroying = false;
    std::vector<AppRoute> m_routes;
    std::vector<Page> m_stack;
    // Pages off the stack still on display until a fade ends.
    std::vector<QPointer<QWidget>> m_leaving;
    KeyboardFocus *m_keyboardFocus = nullptr;
    // A Tab key press is being delivered: the focus it moves is the
    // keyboard's. Qt also moves the focus on when a focused widget is
    // hidden, through the same call; that move is no one's Tab.
    bool m_tabKeyDown = false;
    // The mouse's back button press went back: its release is taken too.
    bool m_backPressTaken = false;
    // The page that holds the focus itself, waiting for a control to show.
    QPointer<QWidget> m_focusPending;
    // Where the focus waits meanwhile: the page itself or its back arrow.
    QPointer<QWidget> m_focusParked;
    bool m_focusRetryQueued = false;
};
