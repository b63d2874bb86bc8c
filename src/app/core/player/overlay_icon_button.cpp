#include "core/player/overlay_icon_button.h"

#include <QEvent>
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

bool OverlayIconButton::event(QEvent *event) {
    const bool handled = QAbstractButton::event(event);
    // The style asks buttons to repaint as the pointer comes and goes; this
    // one looks the same either way, and over a playing video each repaint
    // costs a frame's worth of work.
    if (event->type() == QEvent::Polish) setAttribute(Qt::WA_Hover, false);
    return handled;
}

QSize OverlayIconButton::sizeHint() const {
    return QSize(qRound(m_size), qRound(m_size));
}
