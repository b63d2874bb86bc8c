#include "core/player/overlay_icon_button.h"

#include <QHBoxLayout>

#include "core/widgets/app_icon.h"

OverlayIconButton::OverlayIconButton(const QString &iconPath, qreal size, const QColor &color,
                                     Accessibility::Text toolTip, QWidget *parent)
    : QAbstractButton(parent), m_size(size) {
    Accessibility::setToolTip(this, std::move(toolTip));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_icon = AppIcon::asset(iconPath, size, color, std::nullopt, std::nullopt, this);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
}

void OverlayIconButton::setIconPath(const QString &path) {
    m_icon->setPath(path);
}

void OverlayIconButton::setMirroredInRightToLeft(bool mirrored) {
    m_icon->setMirroredInRightToLeft(mirrored);
}

QSize OverlayIconButton::sizeHint() const {
    return QSize(qRound(m_size), qRound(m_size));
}
