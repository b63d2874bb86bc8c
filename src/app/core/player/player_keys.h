#pragma once

#include <functional>

#include <QObject>

class QWidget;

// The keys of a video screen, while the focus is in it outside a text field:
// Space and K play or pause, Left and Right jump by the seek step, F toggles
// full screen (see CustomVideoControls::handleKey), and Esc, only while
// `inFullScreen` holds, leaves full screen instead of going back. Any other
// key that reaches the screen unused shows the controls, as a tap does.
//
// A text field takes its own keys first (it overrides shortcuts), so typing
// never plays or seeks. The screen takes the focus when it is shown or
// clicked where nothing else takes it, so the keys work without a click.
class PlayerKeys final : public QObject {
    Q_OBJECT

public:
    // `handle` does what a key asks and says whether it did something.
    PlayerKeys(QWidget *screen, std::function<bool(int key)> handle, std::function<bool()> inFullScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_screen;
    std::function<bool(int key)> m_handle;
    std::function<bool()> m_inFullScreen;
};
