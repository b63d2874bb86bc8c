/*
 * Paints a rounded box that is filled and outlined as set, and acts as a button once it has a tap
 * callback. The setters store a value and repaint. paintEvent combines those values with whether
 * the focus is inside, which replaces the outline with a 2-wide one in the primary colour. A
 * left-button release over the box, and Enter, Return or Space, all lead to tap.
 */
#include "core/widgets/bordered_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/widgets/hover_highlight.h"

BorderedBox::BorderedBox(QWidget *parent) : QWidget(parent), m_border(AppTheme::colors().gray400()) {}

void BorderedBox::setBorder(const QColor &colour, qreal width)
{
    m_border = colour;
    m_width = width;
    update();
}

void BorderedBox::setFill(const QColor &colour)
{
    m_fill = colour;
    update();
}

void BorderedBox::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void BorderedBox::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    // Each call with a callback attaches a highlight with the radius current at that call.
    if (m_onTap)
        HoverHighlight::attach(this, {.radius = m_radius});
}

void BorderedBox::setMarksFocusWithin(bool marks)
{
    // The old connection is dropped first, so repeated calls never leave two watches; a live
    // connection is also the flag that marksFocus reads.
    disconnect(m_focusWatch);
    if (marks)
        m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    update();
}

bool BorderedBox::marksFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return bool(m_focusWatch) && focus != nullptr && isAncestorOf(focus);
}

void BorderedBox::tap() const
{
    if (m_onTap)
        m_onTap();
}

void BorderedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = marksFocus();
    const bool outlined = focused || (m_border.isValid() && m_width > 0);
    // Focus wins over the set border. Otherwise the set width applies, or 0 when there is no
    // outline.
    const qreal width = focused ? 2 : outlined ? m_width : 0;
    if (outlined)
        painter.setPen(QPen(focused ? AppTheme::colors().primary() : m_border, width));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    // A pen straddles the path, so insetting by half its width keeps a 2-wide stroke within 0..2
    // instead of clipped at -1.
    const qreal inset = width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
}

void BorderedBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release still over the box taps, so moving off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

void BorderedBox::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}
