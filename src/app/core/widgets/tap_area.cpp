#include "core/widgets/tap_area.h"

#include <QKeyEvent>

TapArea::TapArea(std::function<void()> onTap, QWidget *parent) : QAbstractButton(parent) {
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action may close the screen that holds the area: a copy runs.
        const std::function<void()> onTap = m_onTap;
        if (onTap) onTap();
    });
    setOnTap(std::move(onTap));
}

void TapArea::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TapArea::paintEvent(QPaintEvent *) {}

void TapArea::keyPressEvent(QKeyEvent *event) {
    // Outside the navigator (which presses a focused button on Enter) too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && tappable() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool TapArea::hitButton(const QPoint &pos) const {
    return tappable() && QAbstractButton::hitButton(pos);
}
