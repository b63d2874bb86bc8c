#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The full screen of a video screen is its window's: set() puts the window
// that holds the screen into full screen and takes it back to the state it
// had before (normal or maximised). When something else takes the window
// out of full screen (the window manager), changed(false) tells the screen.
// A window still in full screen when this goes (the screen was closed) is
// taken back too, unless it is closing itself.
class WindowFullScreen final : public QObject {
    Q_OBJECT

public:
    explicit WindowFullScreen(QWidget *screen);
    ~WindowFullScreen() override;

    bool active() const { return m_active; }
    // Tells changed() only when something else ends it.
    void set(bool fullScreen);

signals:
    void changed(bool fullScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();

    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_window;
    Qt::WindowStates m_former;
    bool m_active = false;
};
