/*
 * Draws a card's hover look as a child widget laid over the card. The card's events, filtered
 * here, switch the lit state and keep the overlay's size and stacking in step. paintEvent draws
 * either the lit ring over a tint or the optional resting edge. attach reuses an overlay already
 * found as the card's direct child.
 */
#include "core/widgets/hover_highlight.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/design_system/app_theme.h"

HoverHighlight::HoverHighlight(QWidget *card, Options options) : QWidget(card), m_card(card), m_options(options)
{
    setObjectName(QStringLiteral("hoverHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    card->setCursor(Qt::PointingHandCursor);
    card->installEventFilter(this);
    setGeometry(card->rect());
    raise();
}

HoverHighlight *HoverHighlight::attach(QWidget *card, Options options)
{
    // A second attach returns the first overlay and ignores the new options.
    if (HoverHighlight *existing = of(card))
        return existing;
    return new HoverHighlight(card, options);
}

HoverHighlight *HoverHighlight::of(const QWidget *card)
{
    return card ? card->findChild<HoverHighlight *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void HoverHighlight::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

bool HoverHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card) {
        switch (event->type()) {
        case QEvent::Enter:
            // A disabled card stays unlit when the pointer enters it.
            setLit(m_card->isEnabled());
            break;
        case QEvent::Leave:
        // Hide also clears the look, so a card shown again does not start lit.
        case QEvent::Hide:
            setLit(false);
            break;
        case QEvent::EnabledChange:
            if (!m_card->isEnabled())
                setLit(false);
            break;
        case QEvent::Resize:
            setGeometry(m_card->rect());
            break;
        case QEvent::ChildAdded:
            // A part built later (a loaded picture) would cover the ring.
            raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HoverHighlight::paintEvent(QPaintEvent *)
{
    if (!m_lit && !m_options.edge.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_lit ? 1.5 : 1.0;
    QPainterPath shape;
    // The rect is inset by half the pen so the stroke stays inside the widget. With the lit 1.5
    // pen, each side moves in by 0.75.
    shape.addRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), m_options.radius,
                         m_options.radius);
    if (m_lit) {
        QColor tint = AppTheme::primary();
        // Alpha 0x10 is 16 of 255, about 6% of the brand colour.
        tint.setAlpha(0x10);
        painter.fillPath(shape, tint);
    }
    painter.setPen(QPen(m_lit ? AppTheme::primary() : m_options.edge, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
