#include "core/widgets/horizontal_drag_scroll_area.h"

#include <cstdlib>

#include <QScrollBar>
#include <QWheelEvent>

#include "core/widgets/drag_gesture.h"

HorizontalDragScrollArea::HorizontalDragScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    setWidget(content);
    content->setAutoFillBackground(false);
    setFixedHeight(content->sizeHint().height());

    m_gesture = new DragGesture(viewport());
    m_gesture->onPress = [this] { m_startValue = horizontalScrollBar()->value(); };
    m_gesture->onDrag = [this](QPointF moved) {
        // Right to left the bar runs the other way: its start is the right edge.
        const int dx = qRound(moved.x());
        horizontalScrollBar()->setValue(isRightToLeft() ? m_startValue + dx : m_startValue - dx);
    };
}

void HorizontalDragScrollArea::wheelEvent(QWheelEvent *event)
{
    QPoint turn = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
    const bool inPixels = !event->pixelDelta().isNull();
    int along = 0;
    if (std::abs(turn.x()) > std::abs(turn.y()))
        along = turn.x();
    else if (event->modifiers() & Qt::ShiftModifier)
        along = turn.y();
    QScrollBar *bar = horizontalScrollBar();
    if (along == 0 || bar->maximum() == bar->minimum()) {
        event->ignore();
        return;
    }
    // A notch (120) moves three single steps, as a list's wheel does.
    const int by = inPixels ? along : along * 3 * bar->singleStep() / 120;
    bar->setValue(bar->value() - by);
    event->accept();
}
