#pragma once

#include <QScrollArea>

class DragGesture;

// A row that scrolls sideways with a horizontal wheel or trackpad, Shift
// with the wheel, and a mouse drag anywhere on it; a drag that starts on a
// tile never clicks it. A plain vertical wheel is left to the page around
// it. It is as tall as its content and shows no scroll bar.
class HorizontalDragScrollArea final : public QScrollArea {
    Q_OBJECT

public:
    // `content` is taken over.
    explicit HorizontalDragScrollArea(QWidget *content, QWidget *parent = nullptr);

    DragGesture *gesture() const { return m_gesture; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    DragGesture *m_gesture;
    int m_startValue = 0;
};
