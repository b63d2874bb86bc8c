#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace host {

// One running instance per user and display. The first start listens on a
// local socket in the user's runtime folder (user-only); a later start hands
// it its arguments and ends. A socket left by a crash is replaced.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name`: the socket's path; empty disables the single instance.
    explicit SingleInstance(QString name);

    // The socket of `appId` on this display, empty where there is no display
    // to share (offscreen and the like). Needs a QGuiApplication.
    static QString socketNameFor(const QString &appId);

    // True when a running instance took the arguments: this start should end.
    // Local sockets connect at once, so the short waits stay on this side of
    // the event loop, before any window exists.
    bool forwardToRunning(const QStringList &arguments);

    // Starts listening; false, with the reason logged, when it cannot.
    bool listen();

    const QString &name() const { return name_; }

signals:
    // A later start's arguments.
    void argumentsReceived(const QStringList &arguments);

private:
    void accept();

    QString name_;
    QLocalServer server_;
};

} // namespace host
