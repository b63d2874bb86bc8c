#include "core/player/player_keys.h"

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>


namespace {

constexpr int kKeys[] = {Qt::Key_Space, Qt::Key_K, Qt::Key_Left, Qt::Key_Right,
                         Qt::Key_Up,    Qt::Key_Down, Qt::Key_F, Qt::Key_M};

bool repeats(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isPlayerKey(int key) {
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool typesText(const QWidget *widget) {
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget)) return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) return !plain->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox *>(widget) != nullptr) return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) return combo->isEditable();
    return false;
}

// A scrolling area's viewport has the focus through its area.
const QWidget *focusOwner(const QWidget *focus) {
    if (qobject_cast<const QAbstractScrollArea *>(focus->parentWidget()) != nullptr) return focus->parentWidget();
    return focus;
}

} // namespace

bool PlayerKeys::focusTakesKey(const QWidget *focus, int key) {
    if (focus == nullptr) return false;
    focus = focusOwner(focus);
    if (typesText(focus)) return true;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // A focused scrolling area (a list, a text to read) scrolls with them.
    if (arrow)
        return qobject_cast<const QAbstractSlider *>(focus) != nullptr ||
               qobject_cast<const QComboBox *>(focus) != nullptr ||
               qobject_cast<const QAbstractScrollArea *>(focus) != nullptr ||
               qobject_cast<const QTabBar *>(focus) != nullptr;
    if (key == Qt::Key_Space)
        return qobject_cast<const QAbstractButton *>(focus) != nullptr ||
               qobject_cast<const QComboBox *>(focus) != nullptr ||
               qobject_cast<const QAbstractItemView *>(focus) != nullptr;
    return false;
}

PlayerKeys::PlayerKeys(QWidget *screen, std::function<bool(int key)> handle, std::function<bool()> inFullScreen)
    : QObject(screen), m_screen(screen), m_handle(std::move(handle)), m_inFullScreen(std::move(inFullScreen)) {
    // Shortcuts come before the focused control: each is off while the
    // focus is on a control that takes its key (followFocus).
    for (const int key : kKeys) {
        auto *shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(repeats(key));
        connect(shortcut, &QShortcut::activated, this, [this, key] { m_handle(key); });
        m_shortcuts << shortcut;
    }
    connect(qApp, &QApplication::focusChanged, this, &PlayerKeys::followFocus);
    followFocus();
    if (screen->focusPolicy() == Qt::NoFocus) screen->setFocusPolicy(Qt::ClickFocus);
    screen->installEventFilter(this);
}

void PlayerKeys::followFocus() {
    const QWidget *focus = QApplication::focusWidget();
    for (QShortcut *shortcut : std::as_const(m_shortcuts))
        shortcut->setEnabled(!focusTakesKey(focus, shortcut->key()[0].key()));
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
        // In full screen Esc is ours: no back shortcut may take it; nor
        // may the repeats of an Esc that left it.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            (m_inFullScreen() || (m_escapeHeld && key->isAutoRepeat()))) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) m_escapeHeld = false;
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (m_escapeHeld && key->isAutoRepeat()) {
                event->accept();
                return true;
            }
            if (!m_inFullScreen()) break;
            m_handle(Qt::Key_Escape);
            m_escapeHeld = true;
            event->accept();
            return true;
        }
        // A player key here is a repeat its shortcut does not take, or one
        // the focused control let pass: it does nothing more.
        if (isPlayerKey(key->key())) break;
        // Unused by the focused control: it only shows the controls.
        m_handle(key->key());
        break;
    }
    default:
        break;
    }
    return false;
}
