#pragma once

#include <QScrollArea>

class DragGesture;
class QPropertyAnimation;
class StripArrowButton;

// A row that scrolls sideways with a horizontal wheel or trackpad, Shift
// with the wheel, and a mouse drag anywhere on it; a drag that starts on a
// tile never clicks it. A plain vertical wheel is left to the page around
// it. It is as tall as its content and shows no scroll bar.
//
// While the pointer is over a row that does not fit, arrow buttons show at
// its ends, each only while there is more to see that way (the start is on
// the right right to left); a click scrolls smoothly by about the width in
// view. An arrow that runs out of room under the pointer stays there, spent
// and inert, until the pointer leaves it.
class HorizontalDragScrollArea final : public QScrollArea {
    Q_OBJECT

public:
    // How long a click on an arrow takes to scroll.
    static constexpr int kArrowScrollMs = 250;

    // `content` is taken over.
    explicit HorizontalDragScrollArea(QWidget *content, QWidget *parent = nullptr);

    DragGesture *gesture() const { return m_gesture; }
    StripArrowButton *startArrow() const { return m_startArrow; }
    StripArrowButton *endArrow() const { return m_endArrow; }

    // What one click on an arrow scrolls by.
    int arrowStep() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollByArrow(bool towardsEnd);
    void stopArrowScroll();
    void placeArrows();
    void showArrows();
    void showArrow(StripArrowButton *arrow, bool wanted);

    DragGesture *m_gesture;
    int m_startValue = 0;
    StripArrowButton *m_startArrow = nullptr;
    StripArrowButton *m_endArrow = nullptr;
    QPropertyAnimation *m_arrowScroll = nullptr;
    bool m_hovered = false;
};
