#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QStringList>

namespace host {

// One running instance per user and display. The first start listens on a
// local socket in the user's runtime folder (user-only); a later start hands
// it its arguments, waits for the first to say it took them, and ends. A
// socket left by a crash is replaced. Anyone of the user's may connect, so
// the first instance holds only a few peers at a time and drops one that has
// not sent its whole message soon after connecting.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    struct Limits {
        // A peer must have sent its whole message within this time.
        int peerTimeoutMs = 2000;
        // Peers beyond this many at once are dropped at once.
        int maxPeers = 8;
    };

    // What became of a later start's arguments.
    enum class HandOver {
        NoInstance,  // nobody listens: this start is the first
        Taken,       // the running instance took them: this start ends
        NotTaken,    // someone listens but did not take them
    };

    // `name`: the socket's path; empty disables the single instance.
    explicit SingleInstance(QString name);
    SingleInstance(QString name, Limits limits);

    // The socket of `appId` on this display, empty where there is no display
    // to share (offscreen and the like). Needs a QGuiApplication.
    static QString socketNameFor(const QString &appId);

    // Hands the arguments to a running instance. Local sockets connect at
    // once, so the short waits stay on this side of the event loop, before
    // any window exists.
    HandOver handOver(const QStringList &arguments);

    // Starts listening; false, with the reason logged, when it cannot.
    bool listen();

    const QString &name() const { return name_; }
    // The peers connected now.
    int peerCount() const { return peers_; }

signals:
    // A later start's arguments.
    void argumentsReceived(const QStringList &arguments);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString name_;
    Limits limits_;
    int peers_ = 0;  // before the server, whose peers count down as they go
    QLocalServer server_;
};

} // namespace host
