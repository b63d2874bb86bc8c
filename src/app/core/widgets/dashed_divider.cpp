/*
 * Lays out and paints a row of rounded dashes that fills the widget's width. dashRects works out
 * how many dash-plus-space steps fit and spreads the room left over evenly between the dashes.
 * paintEvent fills each of those rectangles in the one colour.
 */
#include "core/widgets/dashed_divider.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

DashedDivider::DashedDivider(qreal height, QColor color, qreal dashWidth, qreal dashSpace, QWidget *parent)
    : QWidget(parent), m_height(height), m_color(color), m_dashWidth(dashWidth), m_dashSpace(dashSpace) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is rounded up so a fractional dash height is never clipped.
    setFixedHeight(int(std::ceil(m_height)));
}

QList<QRectF> DashedDivider::dashRects(qreal width) const {
    QList<QRectF> dashes;
    const qreal step = m_dashWidth + m_dashSpace;
    if (width <= 0 || step <= 0) return dashes;
    // Example: width 100, dash 6, space 4 gives a step of 10 and ten dashes. The gaps become (100
    // - 60) / 9 ≈ 4.44, so the tenth dash starts at 9 * 10.44 = 94 and ends at 100.
    const int count = int(std::floor(width / step));
    if (count == 0) return dashes;
    // Spread the room left over so the row spans the whole width.
    const qreal gap = count > 1 ? (width - count * m_dashWidth) / (count - 1) : 0;
    for (int i = 0; i < count; ++i) dashes.append(QRectF(i * (m_dashWidth + gap), 0, m_dashWidth, m_height));
    return dashes;
}

QSize DashedDivider::sizeHint() const { return QSize(int(m_dashWidth + m_dashSpace), int(std::ceil(m_height))); }

void DashedDivider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    for (const QRectF &dash : dashRects(width())) painter.drawRoundedRect(dash, 2, 2);
}
