/*
 * Draws a progress bar: the whole track as a rounded rectangle, then the filled part over it. The
 * value is fixed at construction, clamped to 0..1, with NaN taken as 0. A given width fixes the
 * widget's size; without one it expands horizontally. filledRect is the single place the fill's
 * geometry is worked out, and paintEvent uses it.
 */
#include "features/courses/presentation/widgets/custom_progress_bar.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QPainter>

// The NaN test comes first because std::clamp returns NaN unchanged, since every comparison with
// it fails.
CustomProgressBar::CustomProgressBar(double value, qreal height, QColor backgroundColor, QColor progressColor,
                                     qreal borderRadius, std::optional<qreal> width, QWidget *parent)
    : QWidget(parent), m_value(std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0)), m_height(height),
      m_background(std::move(backgroundColor)), m_progress(std::move(progressColor)), m_radius(borderRadius),
      m_width(width)
{
    setObjectName(QStringLiteral("customProgressBar"));
    // Sizes round up, so a width of 100.5 fixes the widget at 101.
    if (m_width)
        setFixedSize(qCeil(*m_width), qCeil(m_height));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF CustomProgressBar::filledRect() const
{
    // For example, a track of 200 with a value of 0.25 fills 50. Left to right the fill starts at
    // 0; right to left it starts at 150.
    const qreal track = m_width.value_or(width());
    const qreal filled = track * m_value;
    // Painter coordinates are not mirrored: the start of a right-to-left
    // bar is its right edge.
    const qreal left = layoutDirection() == Qt::RightToLeft ? track - filled : 0;
    return QRectF(left, 0, filled, m_height);
}

QSize CustomProgressBar::sizeHint() const
{
    // Without a fixed width, the hint suggests 120.
    return QSize(qCeil(m_width.value_or(120)), qCeil(m_height));
}

QSize CustomProgressBar::minimumSizeHint() const
{
    return QSize(m_width ? qCeil(*m_width) : 0, qCeil(m_height));
}

void CustomProgressBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A direction change moves the fill to the other end, so the bar is repainted.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

void CustomProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(0, 0, m_width.value_or(width()), m_height), m_radius, m_radius);
    const QRectF filled = filledRect();
    // A value of 0 draws only the track, with no empty rounded fill.
    if (filled.width() <= 0)
        return;
    painter.setBrush(m_progress);
    painter.drawRoundedRect(filled, m_radius, m_radius);
}
