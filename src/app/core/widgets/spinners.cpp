/*
 * Drives each spinner from one looping animation running from 0 to 1 over cycleMs. The animation
 * starts when the widget is shown and stops when it is hidden, and each change of its value
 * repaints the widget. The subclasses draw from progress() alone: the dot spinner fades twelve
 * dots by a sine wave that runs along the circle, and the ring spinner turns an arc once per cycle
 * while its length swells and shrinks.
 */
#include "core/widgets/spinners.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QVariantAnimation>

Spinner::Spinner(int size, QColor color, int cycleMs, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(color), m_cycleMs(cycleMs), m_animation(new QVariantAnimation(this)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(cycleMs);
    // A loop count of -1 repeats without end, so the value runs from 0 to 1 again each cycle until
    // hideEvent stops it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool Spinner::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

qreal Spinner::progress() const {
    return m_animation->currentValue().toReal();
}

void Spinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!isAnimating()) m_animation->start();
}

void Spinner::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_animation->stop();
}

FadingCircleSpinner::FadingCircleSpinner(int size, QColor color, int cycleMs, QWidget *parent)
    : Spinner(size, color, cycleMs, parent) {}

void FadingCircleSpinner::paintEvent(QPaintEvent *) {
    constexpr int kDots = 12;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal dot = m_size * 0.15;
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The circle of dot centres lies half a dot inside the edge, so the dots are not cut: at size
    // 40 a dot is 6 wide, the radius is 17, and the dots reach 20 from the centre.
    const qreal radius = m_size / 2.0 - dot / 2.0;
    for (int i = 0; i < kDots; ++i) {
        // Each dot lags the one before it by a twelfth of the cycle.
        const qreal phase = progress() - qreal(i) / kDots;
        // Maps the sine into 0 to 1: at phase 0.25 a dot is fully opaque and at 0.75 it vanishes.
        // The colour's own alpha scales this further.
        const qreal opacity = (std::sin(phase * 2 * std::numbers::pi) + 1) / 2;
        QColor c = color();
        c.setAlphaF(float(c.alphaF() * opacity));
        painter.setBrush(c);
        const qreal angle = 2 * std::numbers::pi * i / kDots;
        // Angle 0 is straight up and the angles run clockwise on screen: the sine gives x, and the
        // negative cosine gives y because y grows downward.
        const QPointF at = centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
        painter.drawEllipse(at, dot / 2, dot / 2);
    }
}

RingSpinner::RingSpinner(int size, QColor color, qreal lineWidth, int cycleMs, QWidget *parent)
    : Spinner(size, color, cycleMs, parent), m_lineWidth(lineWidth) {}

void RingSpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Inset by half the pen width, so the stroke stays inside the widget.
    const qreal inset = m_lineWidth / 2;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt's angles are sixteenths of a degree, counter-clockwise.
    const qreal t = progress();
    // A negative start turns the arc clockwise, one full turn per cycle.
    const qreal start = -360.0 * t;
    // The span is 30° at t = 0, 300° at t = 0.5 and 30° again at t = 1. Passed as negative, it
    // draws clockwise from the start.
    const qreal span = 30.0 + 270.0 * std::sin(std::numbers::pi * t);
    painter.drawArc(ring, int(start * 16), int(-span * 16));
}
