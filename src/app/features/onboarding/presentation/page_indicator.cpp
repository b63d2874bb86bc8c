/*
 * Paints one rounded dot per page and widens and recolours each dot by how close it is to the
 * fractional offset from the page view, so the dots slide as the pages move. dotRect lays the dots
 * out from a centred start, mirrored in right to left, and mouseReleaseEvent uses the same
 * rectangles to turn a click into dotTapped.
 */
#include "features/onboarding/presentation/page_indicator.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

PageIndicator::PageIndicator(int count, QColor active, QColor inactive, QWidget *parent)
    : QWidget(parent), m_count(count), m_active(std::move(active)), m_inactive(std::move(inactive)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageIndicator::setOffset(double offset) {
    m_offset = offset;
    update();
}

// 1 for the dot of the current page, 0 for one a page or more away.
static double closeness(int index, double offset) {
    return std::clamp(1.0 - std::abs(offset - index), 0.0, 1.0);
}

double PageIndicator::dotWidth(int index) const {
    // The width grows linearly from 6 to 54 pixels. At closeness 0.5 a dot is 6 + 8 * 6 * 0.5 = 30
    // pixels wide.
    return kDotSize + (kExpansion - 1) * kDotSize * closeness(index, m_offset);
}

QSize PageIndicator::sizeHint() const {
    const int dots = m_count * kDotSize + std::max(0, m_count - 1) * kSpacing;
    // Three dots give 3*6 + 2*6 = 30, plus 48 for one fully expanded dot, so the hint is 78 by 24.
    // Between two whole pages the two closeness values add up to 1, so the extra width is always
    // 48.
    return {dots + (kExpansion - 1) * kDotSize, kDotSize * 4};
}

QRectF PageIndicator::dotRect(int index) const {
    double x = (width() - sizeHint().width()) / 2.0;
    for (int i = 0; i < index; ++i)
        x += dotWidth(i) + kSpacing;
    QRectF dot(x, (height() - kDotSize) / 2.0, dotWidth(index), kDotSize);
    // Mirrors the dot around the widget's centre: its left edge x becomes the right edge at width
    // - x.
    if (layoutDirection() == Qt::RightToLeft) dot.moveRight(width() - dot.left());
    return dot;
}

void PageIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        const double t = closeness(i, m_offset);
        // Each colour channel is blended linearly; alpha is not blended, so fromRgbF gives a fully
        // opaque dot.
        const QColor colour = QColor::fromRgbF(m_inactive.redF() + (m_active.redF() - m_inactive.redF()) * t,
                                               m_inactive.greenF() + (m_active.greenF() - m_inactive.greenF()) * t,
                                               m_inactive.blueF() + (m_active.blueF() - m_inactive.blueF()) * t);
        painter.setBrush(colour);
        painter.drawRoundedRect(dotRect(i), kDotSize / 2.0, kDotSize / 2.0);
    }
}

void PageIndicator::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    for (int i = 0; i < m_count; ++i) {
        // The dots are small: the whole height and half the gap around each count.
        const QRectF dot = dotRect(i);
        const QRectF target(dot.left() - kSpacing / 2.0, 0, dot.width() + kSpacing, height());
        if (target.contains(at)) {
            emit dotTapped(i);
            return;
        }
    }
}
