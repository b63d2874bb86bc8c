#pragma once

#include <functional>

#include <QList>
#include <QObject>

class QShortcut;
class QWidget;

// The keys of a video screen, while the focus is in it: Space and K play or
// pause, Left and Right jump by the seek step, Up and Down change the
// volume, M mutes, F toggles full screen (see CustomVideoControls::handleKey),
// and Esc, only while `inFullScreen` holds, leaves full screen instead of
// going back. Any other key that reaches the screen unused shows the
// controls, as a tap does.
//
// A key belongs to the focused control when that control takes it (see
// focusTakesKey): Space presses a focused button, row or check box, a text
// field types, a slider or a list moves. A held key repeats the jumps and
// the volume steps only: play-pause, mute and full screen happen once per
// press, and a held Esc that left full screen does not go back as well.
// The screen takes the focus when it is shown or clicked where nothing else
// takes it, so the keys work without a click.
class PlayerKeys final : public QObject {
    Q_OBJECT

public:
    // `handle` does what a key asks and says whether it did something.
    PlayerKeys(QWidget *screen, std::function<bool(int key)> handle, std::function<bool()> inFullScreen);

    // Whether `focus` uses `key` itself, so that the player must not.
    static bool focusTakesKey(const QWidget *focus, int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followFocus();

    QWidget *m_screen;
    std::function<bool(int key)> m_handle;
    std::function<bool()> m_inFullScreen;
    QList<QShortcut *> m_shortcuts;
    // Esc left full screen and is still held.
    bool m_escapeHeld = false;
};
