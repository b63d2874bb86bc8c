#include "core/widgets/horizontal_drag_scroll_area.h"

#include <algorithm>
#include <cstdlib>

#include <QEnterEvent>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/widgets/accessibility.h"
#include "core/widgets/drag_gesture.h"
#include "core/widgets/strip_arrow_button.h"

namespace {

// The arrows' distance from the row's ends.
constexpr int kArrowInset = 8;

} // namespace

HorizontalDragScrollArea::HorizontalDragScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    // A list of tiles to assistive technology; its owner names it.
    Accessibility::setRole(this, QAccessible::List);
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

    QScrollBar *bar = horizontalScrollBar();
    m_gesture = new DragGesture(viewport());
    m_gesture->onPress = [this, bar] {
        stopArrowScroll();
        m_startValue = bar->value();
    };
    m_gesture->onDrag = [this, bar](QPointF moved) {
        // Right to left the bar runs the other way: its start is the right edge.
        const int dx = qRound(moved.x());
        bar->setValue(isRightToLeft() ? m_startValue + dx : m_startValue - dx);
    };

    // Outside the viewport, over it: a drag never starts on them.
    m_startArrow = new StripArrowButton(StripArrowButton::Towards::start, this);
    m_endArrow = new StripArrowButton(StripArrowButton::Towards::end, this);
    m_startArrow->hide();
    m_endArrow->hide();
    connect(m_startArrow, &QAbstractButton::clicked, this, [this] {
        if (!m_startArrow->spent())
            scrollByArrow(false);
    });
    connect(m_endArrow, &QAbstractButton::clicked, this, [this] {
        if (!m_endArrow->spent())
            scrollByArrow(true);
    });
    m_startArrow->installEventFilter(this);
    m_endArrow->installEventFilter(this);
    m_arrowScroll = new QPropertyAnimation(bar, "value", this);
    m_arrowScroll->setDuration(kArrowScrollMs);
    m_arrowScroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(bar, &QScrollBar::valueChanged, this, &HorizontalDragScrollArea::showArrows);
    connect(bar, &QScrollBar::rangeChanged, this, &HorizontalDragScrollArea::showArrows);
}

int HorizontalDragScrollArea::arrowStep() const
{
    // Most of the width in view: the tile cut at the edge comes in whole,
    // and a little of what was in view stays for the eye to follow.
    return std::max(1, viewport()->width() * 9 / 10);
}

void HorizontalDragScrollArea::scrollByArrow(bool towardsEnd)
{
    QScrollBar *bar = horizontalScrollBar();
    // A click during the scroll goes on from where that scroll was going.
    const int from = m_arrowScroll->state() == QAbstractAnimation::Running ? m_arrowScroll->endValue().toInt()
                                                                          : bar->value();
    const int to = std::clamp(from + (towardsEnd ? arrowStep() : -arrowStep()), bar->minimum(), bar->maximum());
    m_arrowScroll->stop();
    if (to == bar->value())
        return;
    m_arrowScroll->setStartValue(bar->value());
    m_arrowScroll->setEndValue(to);
    m_arrowScroll->start();
}

void HorizontalDragScrollArea::stopArrowScroll()
{
    if (m_arrowScroll)
        m_arrowScroll->stop();
}

void HorizontalDragScrollArea::placeArrows()
{
    if (!m_startArrow)
        return;
    const QRect view = viewport()->geometry();
    const int y = view.top() + (view.height() - StripArrowButton::kSize) / 2;
    const int left = view.left() + kArrowInset;
    const int right = view.right() + 1 - kArrowInset - StripArrowButton::kSize;
    m_startArrow->move(isRightToLeft() ? right : left, y);
    m_endArrow->move(isRightToLeft() ? left : right, y);
    m_startArrow->raise();
    m_endArrow->raise();
}

void HorizontalDragScrollArea::showArrows()
{
    if (!m_startArrow)
        return;
    const QScrollBar *bar = horizontalScrollBar();
    const bool overflows = bar->maximum() > bar->minimum();
    showArrow(m_startArrow, m_hovered && overflows && bar->value() > bar->minimum());
    showArrow(m_endArrow, m_hovered && overflows && bar->value() < bar->maximum());
}

void HorizontalDragScrollArea::showArrow(StripArrowButton *arrow, bool wanted)
{
    // An arrow that ran out under the pointer keeps its place, spent, until
    // the pointer leaves it: else the tile that comes under it would take
    // the next click meant for the arrow.
    const bool keep = !wanted && m_hovered && arrow->isVisible() && arrow->underMouse();
    arrow->setSpent(keep);
    arrow->setVisible(wanted || keep);
}

bool HorizontalDragScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave && (watched == m_startArrow || watched == m_endArrow)) {
        auto *arrow = static_cast<StripArrowButton *>(watched);
        if (arrow->spent()) {
            arrow->setSpent(false);
            arrow->hide();
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void HorizontalDragScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeArrows();
    showArrows();
}

void HorizontalDragScrollArea::enterEvent(QEnterEvent *event)
{
    QScrollArea::enterEvent(event);
    m_hovered = true;
    placeArrows();
    showArrows();
}

void HorizontalDragScrollArea::leaveEvent(QEvent *event)
{
    QScrollArea::leaveEvent(event);
    m_hovered = false;
    showArrows();
}

void HorizontalDragScrollArea::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeArrows();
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
    stopArrowScroll();
    // A notch (120) moves three single steps, as a list's wheel does.
    const int by = inPixels ? along : along * 3 * bar->singleStep() / 120;
    bar->setValue(bar->value() - by);
    event->accept();
}
