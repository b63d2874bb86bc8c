#pragma once

#include <functional>

#include <QAbstractButton>
#include <QPointF>

#include "state/clock.h"

namespace state {
class Container;
}

// A clickable area of the downloads screens with the desktop forms of a
// long press: the left button held about 500 ms without moving, a right
// click, or on the focused area the context-menu key, Shift+F10 or Delete. With a swipe it also follows a horizontal
// drag from the end edge towards the start (mirrored right to left); a drag
// past the threshold reports onSwipe, and the area always springs back.
// Children take no mouse input of their own, so every press lands here.
// A button to assistive technology, named by the texts it shows; its press
// action (and click()) runs onClick.
class DownloadPressArea : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 500;

    DownloadPressArea(state::Container &container, QWidget *parent = nullptr);
    ~DownloadPressArea() override;

    std::function<void()> onClick;
    std::function<void()> onLongPress;
    // Unset: no swipe.
    std::function<void()> onSwipe;

    // How far the content is pulled towards the start, in pixels, >= 0.
    qreal swipeOffset() const { return m_offset; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void childEvent(QChildEvent *event) override;
    // Its children draw it.
    void paintEvent(QPaintEvent *) override {}
    // The offset changed: move the content.
    virtual void swipeMoved() {}

private:
    void setOffset(qreal offset);
    void reset();

    state::Container &m_container;
    state::ClockTimer m_longPress;
    QPointF m_pressedAt;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_longPressed = false;
    qreal m_offset = 0;
};
