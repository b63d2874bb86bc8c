/*
 * Paints a fixed-size score widget: a grey circular track, a primary-coloured arc for the
 * fraction, and the text centred over both.
 */
#include "features/courses/presentation/quiz/score_ring.h"

#include <algorithm>

#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/widgets/text_line.h"

// The fraction is clamped, so 1.3 draws a full ring and -0.2 draws an empty one.
ScoreRing::ScoreRing(double fraction, QString text, int diameter, QWidget *parent)
    : QWidget(parent), m_fraction(std::clamp(fraction, 0.0, 1.0)), m_text(std::move(text)), m_diameter(diameter)
{
    setObjectName(QStringLiteral("scoreRing"));
    setFixedSize(diameter, diameter);
}

void ScoreRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A diameter of 180 gives a 15 px stroke.
    const qreal stroke = m_diameter / 12.0;
    // Insetting by half the stroke keeps the whole stroke inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppTheme::colors().gray200(), stroke, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    // At zero only the track is drawn.
    if (m_fraction > 0) {
        painter.setPen(QPen(AppTheme::primary(), stroke, Qt::SolidLine, Qt::RoundCap));
        // From twelve o'clock, clockwise; Qt counts sixteenths of a degree.
        painter.drawArc(ring, 90 * 16, -qRound(m_fraction * 360 * 16));
    }
    QFont font = AppTextStyle::workSans48pxSemiBold().font();
    painter.setFont(font);
    painter.setPen(AppTheme::primary());
    drawTextLine(painter, rect(), Qt::AlignCenter, m_text);
}
