#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

struct _XDisplay;

// A connection to the X display named by DISPLAY, doing the little a window
// manager does that the host's tests need.
class X11Client {
public:
    X11Client();
    ~X11Client();
    X11Client(const X11Client &) = delete;
    X11Client &operator=(const X11Client &) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The mapped window with this title (_NET_WM_NAME, else WM_NAME) that
    // belongs to the process pid, searched from the root down; 0 when none.
    unsigned long findMappedWindow(const QString &title, qint64 pid) const;

    QSize size(unsigned long window) const;

    // Asks the window to close with a WM_DELETE_WINDOW client message, as a
    // window manager does; false when the window does not take part in that
    // protocol (a window manager would kill its client instead).
    bool sendDeleteWindow(unsigned long window) const;

private:
    unsigned long findIn(unsigned long window, const QString &title, qint64 pid) const;
    QString titleOf(unsigned long window) const;
    qint64 pidOf(unsigned long window) const;

    _XDisplay *display_ = nullptr;
};
