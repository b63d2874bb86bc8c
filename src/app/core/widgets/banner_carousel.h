#pragma once

#include <chrono>
#include <memory>

#include <QDateTime>
#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "state/clock.h"

class DragGesture;

// A row of pages, one in the middle at a time, with its neighbours peeking
// in at the sides. It plays by itself: every `interval` it moves on to the
// next page, from the last back to the first, but only while the page of
// the navigator that holds it is on top. Pages snap; they do not loop. A
// press stops the automatic play and its release starts it again, a full
// interval later; it holds still while the pointer is over it or the focus
// is in it. A drag moves the row and never clicks a page. The page
// nearest the middle is the largest. Time runs on the clock given, so
// tests drive it.
class BannerCarousel final : public QWidget {
    Q_OBJECT

public:
    struct Settings {
        // The tallest; in a window it takes at most `windowShare` of the
        // window's height, but never less than `minHeight`.
        int height = 250;
        qreal windowShare = 0.3;
        int minHeight = 150;
        // Of the width, for each page.
        qreal viewportFraction = 0.9;
        std::chrono::milliseconds interval{3000};
        std::chrono::milliseconds animation{800};
        bool enlargeCenterPage = true;
    };

    // Takes the pages over, in order.
    BannerCarousel(std::shared_ptr<state::Clock> clock, QList<QWidget *> pages, Settings settings,
                   QWidget *parent = nullptr);
    BannerCarousel(std::shared_ptr<state::Clock> clock, QList<QWidget *> pages, QWidget *parent = nullptr)
        : BannerCarousel(std::move(clock), std::move(pages), Settings{}, parent) {}

    const QList<QWidget *> &pages() const { return m_pages; }
    // Where the row stands, in pages from the first (0).
    qreal position() const { return m_position; }
    // The page nearest the middle.
    int currentPage() const;
    bool autoPlaying() const { return m_autoPlay.active(); }
    // Whether the automatic play holds still now: while the pointer is over
    // the row or the keyboard moved the focus onto a banner, so that a page
    // being read or about to be pressed does not move away.
    bool held() const;
    bool animating() const { return m_frames.active(); }
    const Settings &settings() const { return m_settings; }
    // How much a page at `distance` pages from the middle is scaled.
    qreal scaleAt(qreal distance) const;
    // Its height in a window `windowHeight` high.
    int heightIn(int windowHeight) const;

    void animateToPage(int page, std::chrono::milliseconds duration);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();
    void startAutoPlay();
    void tick();
    void step();
    void nextFrame();
    void stopAnimation();
    void setPagesMoving(bool moving);
    void setPosition(qreal position);
    void layoutPages();
    // Whether nothing of the navigator covers this row.
    bool onTop() const;
    qreal pageWidth() const;
    void settle();

    std::shared_ptr<state::Clock> m_clock;
    QList<QWidget *> m_pages;
    Settings m_settings;
    qreal m_position = 0;
    bool m_started = false;
    state::ClockTimer m_autoPlay;
    state::ClockTimer m_frames;
    QDateTime m_animationStart;
    std::chrono::milliseconds m_animationLength{0};
    qreal m_from = 0;
    qreal m_to = 0;
    QEasingCurve m_moveCurve;
    QEasingCurve m_scaleCurve;
    DragGesture *m_gesture;
    qreal m_dragStart = 0;
    QPointer<QWidget> m_window;
    bool m_hovered = false;
    bool m_keyboardFocused = false;
};
