/*
 * An event filter on the widget turns an Enter, Return or Space press, not repeated and with no
 * modifier besides the keypad's, into a call of the stored action while the widget is enabled; the
 * filter is the widget's child and goes with it.
 */
#include "core/widgets/key_activation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

KeyActivation *KeyActivation::attach(QWidget *widget, std::function<void()> activate) {
    return new KeyActivation(widget, std::move(activate));
}

KeyActivation::KeyActivation(QWidget *widget, std::function<void()> activate)
    : QObject(widget), m_widget(widget), m_activate(std::move(activate)) {
    // A policy that already includes Tab is kept; any other becomes Tab only.
    if (!(widget->focusPolicy() & Qt::TabFocus)) widget->setFocusPolicy(Qt::TabFocus);
    widget->installEventFilter(this);
}

bool KeyActivation::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_widget || event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool activates =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (!activates || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        !m_widget->isEnabled() || !m_activate)
        return false;
    key->accept();
    // The action may close the screen that holds the widget: a copy runs.
    const std::function<void()> activate = m_activate;
    activate();
    // The press is consumed, so the widget itself never receives it.
    return true;
}
