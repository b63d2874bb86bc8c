/*
 * Pauses a screen's player while a page hides the screen, and plays on at the next show if it was
 * playing. The filter only watches the screen and never consumes events. setCovered ignores
 * repeats, and play() while covered just marks the player to resume.
 */
#include "core/player/cover_pause.h"

#include <utility>

#include <QEvent>
#include <QWidget>

#include "core/player/playback_control.h"

CoverPause::CoverPause(QWidget *screen, std::function<PlaybackControl *()> player,
                       std::function<void(bool covered)> changed)
    : QObject(screen), m_screen(screen), m_player(std::move(player)), m_changed(std::move(changed)) {
    screen->installEventFilter(this);
}

void CoverPause::play() {
    if (m_covered) {
        m_resumeWhenShown = true;
        return;
    }
    if (PlaybackControl *player = m_player()) player->play();
}

bool CoverPause::eventFilter(QObject *watched, QEvent *event) {
    // Spontaneous hides and shows come from the window system (minimising), not from a page
    // covering the screen.
    if (watched == m_screen && !event->spontaneous()) {
        if (event->type() == QEvent::Hide)
            setCovered(true);
        else if (event->type() == QEvent::Show)
            setCovered(false);
    }
    return false;
}

void CoverPause::setCovered(bool covered) {
    if (covered == m_covered) return;
    m_covered = covered;
    PlaybackControl *player = m_player();
    if (covered) {
        // A paused player stays paused when the screen shows again.
        m_resumeWhenShown = player != nullptr && player->playing();
        if (m_resumeWhenShown) player->pause();
        if (m_changed) m_changed(true);
        return;
    }
    if (m_changed) m_changed(false);
    // Cleared either way, so the next cover starts fresh.
    if (std::exchange(m_resumeWhenShown, false) && player != nullptr) player->play();
}
