#include "host/single_instance.h"

#include "host/hand_over_message.h"

#include <cstdio>

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace host {

namespace {

constexpr int kWaitMs = 2000;
// A first instance still starting up takes a while to answer.
constexpr int kHandOverMs = 10000;

void warn(const QString &message) {
    std::fprintf(stderr, "norvelanta: %s\n", qUtf8Printable(message));
}

} // namespace

SingleInstance::SingleInstance(QString name) : SingleInstance(std::move(name), Limits{}) {}

SingleInstance::SingleInstance(QString name, Limits limits) : name_(std::move(name)), limits_(limits) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::socketNameFor(const QString &appId) {
    QString display;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        display = qEnvironmentVariable("DISPLAY");
    else if (platform.startsWith(QLatin1String("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (display.isEmpty()) return QString();
    // The runtime folder is the user's own (0700).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return QString();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return QDir(runtime).filePath(appId + QLatin1Char('-') + QString(display).replace(unsafe, QStringLiteral("_")));
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList &arguments) {
    if (name_.isEmpty()) return HandOver::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) return HandOver::NoInstance;
    socket.write(HandOverMessage::encode(arguments));
    if (!socket.waitForBytesWritten(kWaitMs)) return HandOver::NotTaken;
    // The first instance answers once it has read everything; one still
    // starting up may take a while, and is running all the same.
    const qint64 answerSize = HandOverMessage::taken().size();
    while (socket.bytesAvailable() < answerSize) {
        if (!socket.waitForReadyRead(kHandOverMs)) return HandOver::NotTaken;
    }
    return HandOverMessage::isTaken(socket.read(answerSize)) ? HandOver::Taken : HandOver::NotTaken;
}

bool SingleInstance::listen() {
    if (name_.isEmpty()) return false;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_)) return true;
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it (handOver found no instance): left by a crash.
        QLocalServer::removeServer(name_);
        if (server_.listen(name_)) return true;
    }
    warn(QStringLiteral("cannot listen for later starts: ") + server_.errorString());
    return false;
}

void SingleInstance::accept() {
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        if (peers_ >= limits_.maxPeers) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++peers_;
        connect(socket, &QObject::destroyed, this, [this] { --peers_; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Whatever it sends, a peer is gone within the time-out: dropped, or
        // done and closed.
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(limits_.peerTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    }
}

void SingleInstance::read(QLocalSocket *socket) {
    // Everything so far stays in the socket until the message is whole.
    const HandOverMessage::Reading reading =
        HandOverMessage::read(socket->peek(HandOverMessage::kMaxBytes + 1));
    switch (reading.status) {
    case HandOverMessage::Reading::Status::Incomplete:
        return;
    case HandOverMessage::Reading::Status::Refused:
        socket->abort();
        socket->deleteLater();
        return;
    case HandOverMessage::Reading::Status::Complete:
        break;
    }
    socket->readAll();
    socket->write(HandOverMessage::taken());
    socket->flush();
    socket->disconnectFromServer();
    emit argumentsReceived(reading.arguments);
}

} // namespace host
