#include "core/widgets/soft_shadow_container.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"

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

    auto *effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(m_shadow.color);
    effect->setOffset(m_shadow.offset);
    effect->setBlurRadius(m_shadow.blurRadius + m_shadow.spreadRadius);
    setGraphicsEffect(effect);
}

void SoftShadowContainer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(box, AppTheme::colors().white());
}

void SoftShadowContainer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A card that comes while its page fades in (its data arrived) waits for
    // the fade's end to cast its shadow.
    Navigator::restUnderFade(this);
}
