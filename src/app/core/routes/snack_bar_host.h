#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "state/clock.h"

class Navigator;
class QVBoxLayout;

// The window's layer for snack bars, above every page, dialog and overlay.
// It covers only the strip its messages take at the bottom of its parent, so
// the rest of the window stays clickable, and it never covers an area marked
// to be kept clear (a screen's fixed bottom area, its main button, the tab
// bar) on a page the navigator shows: the strip then stands above it. It
// places itself again whenever the navigator's pages change, so a bar
// follows the page shown. The room the strip takes at the bottom is
// published (room(), roomChanged): a list that runs on under it applies it
// at its end, through SnackBarRoom, so that its last rows scroll up clear of
// the bar and take their clicks.
class SnackBarHost : public QWidget {
    Q_OBJECT

public:
    // How long a queued message stays: the usual snack-bar display time.
    static constexpr std::chrono::milliseconds kDefaultDisplayTime{4000};

    // Queued messages time out on `clock` (a real one when none is given).
    explicit SnackBarHost(QWidget *parent, std::shared_ptr<state::Clock> clock = nullptr);
    ~SnackBarHost() override;

    // The host of the window `widget` is in, or nullptr.
    static SnackBarHost *of(const QWidget *widget);

    // Marks `area` as one snack bars stay clear of, for as long as it lives;
    // the host follows it as it shows, hides, moves or resizes.
    static void keepClear(QWidget *area);
    static bool keptClear(const QWidget *area);

    // Shows `message` (ownership passes) below those already shown. It stays
    // until removed or destroyed.
    void showMessage(QWidget *message);
    void removeMessage(QWidget *message);
    QList<QWidget *> messages() const;

    // Queues `message` (ownership passes): queued messages are shown one at
    // a time, each after the one before it has gone, and each goes by itself
    // after `displayTime`. removeMessage on one takes it out of the queue or,
    // when it is showing, lets the next one come at once.
    void enqueueMessage(QWidget *message, std::chrono::milliseconds displayTime = kDefaultDisplayTime);
    // The queued message on screen, or nullptr.
    QWidget *currentQueuedMessage() const { return m_current; }
    // Queued messages still waiting for their turn.
    int waitingCount() const;

    // The strip with its gap above, in the parent's coordinates; empty while
    // no message shows.
    QRect room() const { return m_room; }
    // How far the strip and its gap reach up into `widget` from its bottom
    // edge (0 when they miss it), for a list that ends at `widget`'s bottom.
    int roomUnder(const QWidget *widget) const;

signals:
    void roomChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class SnackBarKeepClearWatcher;
    void place();
    // The kept-clear areas a bar must not cover now, in the parent's
    // coordinates.
    QList<QRect> areasToKeepClear() const;
    void followNavigator();
    void showNextQueued();
    void dismissCurrent();

    struct Queued {
        QPointer<QWidget> message;
        std::chrono::milliseconds displayTime;
    };

    QVBoxLayout *m_layout;
    std::shared_ptr<state::Clock> m_clock;
    std::deque<Queued> m_queue;
    QPointer<QWidget> m_current;
    QPointer<Navigator> m_navigator;
    QRect m_room;
    state::ClockTimer m_timer;
};

// The room a list keeps at its end for the snack bars of its window: calls
// `apply` with the pixels the strip takes from `widget`'s bottom whenever
// that changes (0 once the bar is gone). `widget` is the list's outer widget
// (a scroll area, not its viewport, whose size the room changes). Owned by
// `widget`.
class SnackBarRoom final : public QObject {
    Q_OBJECT

public:
    SnackBarRoom(QWidget *widget, std::function<void(int room)> apply);

    int applied() const { return m_applied; }
    // Asks the host again (after the list's length changed, say).
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    std::function<void(int)> m_apply;
    QPointer<SnackBarHost> m_host;
    int m_applied = 0;
};
