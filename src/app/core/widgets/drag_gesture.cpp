/*
 * Watches every widget inside an area through one event filter and turns a left-button press,
 * movement and release into press, drag and release callbacks. A press records the global start
 * point and any button under it. A move past the start-drag distance switches to dragging and
 * keeps further moves from reaching the button. A release resets the state and reports whether a
 * drag happened.
 */
#include "core/widgets/drag_gesture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

DragGesture::DragGesture(QWidget *area) : QObject(area)
{
    watch(area);
}

void DragGesture::watch(QObject *object)
{
    // Only widgets are filtered; other child objects, and anything under them, are skipped.
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool DragGesture::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // New children get the filter too, so widgets added after construction join the gesture.
        watch(static_cast<QChildEvent *>(event)->child());
        return false;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_pressed) {
            // The same press passed on by a child that ignored it.
            if (!m_button)
                m_button = qobject_cast<QAbstractButton *>(watched);
            return false;
        }
        m_pressed = true;
        m_dragging = false;
        m_pressedAt = mouse->globalPosition();
        m_button = qobject_cast<QAbstractButton *>(watched);
        if (onPress)
            onPress();
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF moved = mouse->globalPosition() - m_pressedAt;
        // Until the threshold is passed the move goes on unchanged. After that every move counts
        // as a drag, even if the pointer comes back near the start.
        if (!m_dragging && moved.manhattanLength() < QApplication::startDragDistance())
            return false;
        if (!m_dragging) {
            m_dragging = true;
            // A button released while up reports no click.
            if (m_button)
                m_button->setDown(false);
        }
        if (onDrag)
            onDrag(moved);
        // The button would press itself again under the pointer.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        // The flag is cleared before onRelease runs, so dragging() reads false inside that
        // callback.
        const bool dragged = m_dragging;
        m_dragging = false;
        if (dragged && m_button)
            m_button->setDown(false);
        m_button = nullptr;
        if (onRelease)
            onRelease(dragged);
        return false;
    }
    default:
        return false;
    }
}
