#pragma once

#include <functional>

#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractButton;
class QWidget;

// A mouse drag over a widget and everything inside it, children added later
// included. A press reports onPress; once the pointer has moved past the
// platform's drag distance the gesture is a drag: onDrag reports how far it
// has moved since the press, and the press no longer counts as a click on
// whatever button took it. onRelease reports whether it was a drag.
class DragGesture final : public QObject {
    Q_OBJECT

public:
    explicit DragGesture(QWidget *area);

    std::function<void()> onPress;
    std::function<void(QPointF moved)> onDrag;
    std::function<void(bool dragged)> onRelease;

    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressedAt;
    QPointer<QAbstractButton> m_button;
};
