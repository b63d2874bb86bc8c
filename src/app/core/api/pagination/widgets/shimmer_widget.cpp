/*
 * Paints a rounded skeleton box filled with a horizontal gradient whose bright band sweeps across
 * it. A looping QVariantAnimation owned by the widget drives setPhase from 0 to 1 over sweepMs,
 * and each step repaints. showEvent and hideEvent start and stop the animation, and paintEvent
 * turns the phase into the band's position.
 */
#include "core/api/pagination/widgets/shimmer_widget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

ShimmerWidget::ShimmerWidget(qreal width, qreal height, QWidget *parent)
    : QWidget(parent), m_size(width, height), m_sweep(new QVariantAnimation(this)) {
    // The fixed size rounds the fractional size up, so 120.3 by 16 becomes 121 by 16 and the
    // painted box is never clipped.
    setFixedSize(sizeHint());
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(sweepMs);
    // A loop count of -1 repeats the sweep until it is stopped.
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPhase(v.toReal()); });
}

QSize ShimmerWidget::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(m_size.width())), static_cast<int>(std::ceil(m_size.height())));
}

void ShimmerWidget::setPhase(qreal phase) {
    m_phase = phase;
    update();
}

bool ShimmerWidget::animating() const {
    return m_sweep->state() == QAbstractAnimation::Running;
}

// The sweep runs only while the box is shown, so hidden skeletons cost nothing.
void ShimmerWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_sweep->start();
}

void ShimmerWidget::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_sweep->stop();
}

void ShimmerWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), m_size);
    // The band is as wide as the box and travels from fully before it to
    // fully past it.
    const qreal w = box.width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With w = 100, phase 0 puts the centre at -100 and phase 1 puts it at 200, so the band
    // (centre ± 50) starts and ends wholly outside the box.
    const qreal forward = -w + 3 * w * m_phase;
    const qreal centre = rtl ? w - forward : forward;
    QLinearGradient gradient(centre - w / 2, 0, centre + w / 2, 0);
    gradient.setColorAt(0, baseColor());
    gradient.setColorAt(0.5, highlightColor());
    gradient.setColorAt(1, baseColor());
    // PadSpread fills the box outside the band with the end colour, which is the base colour.
    gradient.setSpread(QGradient::PadSpread);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(path, gradient);
}
