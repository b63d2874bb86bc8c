#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class PlaybackControl;
class QWidget;

// A video screen's lesson under a page pushed over it: the navigator hides
// the covered screen, and its player pauses; when the screen shows again it
// plays on if it was playing. A minimised window (a spontaneous hide) is not
// covered. `changed` tells the screen after the player has paused or before
// it plays on (to leave full screen, to stop counting watch time).
class CoverPause final : public QObject {
    Q_OBJECT

public:
    CoverPause(QWidget *screen, std::function<PlaybackControl *()> player, std::function<void(bool covered)> changed);

    bool covered() const { return m_covered; }
    // Plays now, or once the screen shows again when it is covered (a source
    // that opened under another page).
    void play();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCovered(bool covered);

    QPointer<QWidget> m_screen;
    std::function<PlaybackControl *()> m_player;
    std::function<void(bool)> m_changed;
    bool m_covered = false;
    // Playing when a page covered it.
    bool m_resumeWhenShown = false;
};
