/*
 * Draws a spinner: a round-capped 270° arc in the given colour that turns a full circle every
 * second. The animation runs only between showEvent and hideEvent, and each value it emits becomes
 * the angle of the next paint.
 */
#include "features/landing/presentation/circular_progress.h"

#include <QPainter>
#include <QVariantAnimation>

CircularProgress::CircularProgress(QColor color, int diameter, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_diameter(diameter), m_turn(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    // Cosmetic only: nothing waits for it.
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    // A loop count of -1 repeats the animation until hideEvent stops it.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void CircularProgress::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void CircularProgress::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}

void CircularProgress::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 4;
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The box is inset by the stroke width so the thick, round-capped line stays inside the
    // widget. A 40 px widget gives a 32 px box.
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt counts angles in sixteenths of a degree, anticlockwise.
    painter.drawArc(box, int(-m_angle * 16), 270 * 16);
}
