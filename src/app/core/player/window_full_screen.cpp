/*
 * Switches the top-level window that holds the screen into full screen and back, remembering the
 * state it had before. While active it filters the window's events, so that a state change made
 * elsewhere ends it and emits changed(false); set() itself never emits.
 */
#include "core/player/window_full_screen.h"

#include <QEvent>
#include <QWidget>

WindowFullScreen::WindowFullScreen(QWidget *screen) : QObject(screen), m_screen(screen) {}

WindowFullScreen::~WindowFullScreen() {
    if (m_active) restore();
}

void WindowFullScreen::set(bool fullScreen) {
    if (fullScreen == m_active || m_screen.isNull()) return;
    if (!fullScreen) {
        restore();
        return;
    }
    m_window = m_screen->window();
    // The full-screen bit is masked off, so restore() brings back normal or maximised and never
    // full screen again.
    m_former = m_window->windowState() & ~Qt::WindowFullScreen;
    m_active = true;
    m_window->installEventFilter(this);
    m_window->showFullScreen();
}

void WindowFullScreen::restore() {
    m_active = false;
    if (m_window.isNull()) return;
    m_window->removeEventFilter(this);
    // A window that is closing (or going) is left alone.
    if (!m_window->isVisible()) return;
    m_window->setWindowState(m_former);
    m_window->show();
}

bool WindowFullScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::WindowStateChange && m_active &&
        !(m_window->windowState() & Qt::WindowFullScreen)) {
        // Left by other means: the window's state is already the new one.
        m_active = false;
        m_window->removeEventFilter(this);
        emit changed(false);
    }
    return false;
}
