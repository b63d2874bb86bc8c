#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "state/clock.h"

class QAbstractScrollArea;
class QVBoxLayout;

// The window's layer for snack bars, above every page, dialog and overlay.
// It covers only the strip its messages take at the bottom of its parent, so
// the rest of the window stays clickable, and it never covers an area marked
// to be kept clear (a screen's fixed bottom area, its main button, the tab
// bar) while that area is shown: the strip then stands above it. A list
// that runs on under the strip gets room at its end for as long as the
// strip shows, so its last rows scroll up clear of the bar and take their
// clicks (see kClearanceProperty).
class SnackBarHost : public QWidget {
    Q_OBJECT

public:
    // The room (an int, in pixels) a vertical scroll area under the strip
    // keeps free at its bottom. The host gives it to a QScrollArea's widget
    // as a bottom margin itself; other scroll areas (the lazy list) read
    // this property when it changes.
    static constexpr const char *kClearanceProperty = "snackBarClearance";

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class SnackBarKeepClearWatcher;
    void place();
    void clearListsLater();
    void clearLists(const QRect &strip);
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
    // The scroll areas given room under the strip.
    QList<QPointer<QAbstractScrollArea>> m_cleared;
    bool m_clearPending = false;
    state::ClockTimer m_timer;
};
