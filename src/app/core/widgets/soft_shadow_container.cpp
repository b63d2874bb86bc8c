/*
 * Lays the child out in a vertical layout with the given padding and paints the widget's own rect
 * as a white rounded box of the given radius. The shadow is drawn by a ShadowUnderlay built with
 * this widget from the same shadow and radius. Options left out fall back to no padding, square
 * corners and defaultShadow().
 */
#include "core/widgets/soft_shadow_container.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/shadow_underlay.h"

BoxShadow SoftShadowContainer::defaultShadow() {
    QColor color = AppTheme::colors().effect();
    color.setAlpha(0x40);
    return BoxShadow{color, QPointF(0, 8), 20, 5};
}

SoftShadowContainer::SoftShadowContainer(QWidget *child, std::optional<QMargins> padding,
                                         std::optional<qreal> borderRadius, std::optional<BoxShadow> boxShadow,
                                         QWidget *parent)
    : QWidget(parent), m_child(child), m_radius(borderRadius.value_or(0)),
      m_shadow(boxShadow.value_or(defaultShadow())) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding.value_or(QMargins()));
    layout->addWidget(child);

    // Made last, from the stored radius and shadow, so the shadow's corners follow the same radius
    // as the box painted below.
    m_underlay = new ShadowUnderlay(this, m_shadow, m_radius);
}

void SoftShadowContainer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(box, AppTheme::colors().white());
}
