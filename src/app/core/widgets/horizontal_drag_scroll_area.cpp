#include "core/widgets/horizontal_drag_scroll_area.h"

#include <QScrollBar>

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
