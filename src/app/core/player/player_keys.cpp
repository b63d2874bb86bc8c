#include "core/player/player_keys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

PlayerKeys::PlayerKeys(QWidget *screen, std::function<bool(int key)> handle, std::function<bool()> inFullScreen)
    : QObject(screen), m_screen(screen), m_handle(std::move(handle)), m_inFullScreen(std::move(inFullScreen)) {
    // Shortcuts come before the focused control, so Space plays or pauses
    // also while a button or a row has the focus.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_K), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_F)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(key == Qt::Key_Left || key == Qt::Key_Right);
        connect(shortcut, &QShortcut::activated, this, [this, key] { m_handle(key); });
    }
    if (screen->focusPolicy() == Qt::NoFocus) screen->setFocusPolicy(Qt::ClickFocus);
    screen->installEventFilter(this);
}

bool PlayerKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_screen) return false;
    switch (event->type()) {
    case QEvent::Show: {
        QWidget *focus = QApplication::focusWidget();
        if (focus == nullptr || !m_screen->isAncestorOf(focus)) m_screen->setFocus(Qt::OtherFocusReason);
        break;
    }
    case QEvent::ShortcutOverride: {
        // In full screen Esc is ours: no back shortcut may take it.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_inFullScreen()) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (!m_inFullScreen()) break;
            m_handle(Qt::Key_Escape);
            event->accept();
            return true;
        }
        // Unused by the focused control: it only shows the controls.
        m_handle(key->key());
        break;
    }
    default:
        break;
    }
    return false;
}
