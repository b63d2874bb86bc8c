#include "host/single_instance.h"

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

constexpr quint32 kMagic = 0x4e524c31; // "NRL1"
// The first instance's answer once it has taken the arguments.
constexpr quint32 kTaken = 0x4e524c41; // "NRLA"
// The arguments of one start; anything larger is not ours.
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr int kWaitMs = 2000;
// A first instance still starting up takes a while to answer.
constexpr int kHandOverMs = 10000;

QByteArray encode(const QStringList &arguments) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << arguments;
    return bytes;
}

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
    socket.write(encode(arguments));
    if (!socket.waitForBytesWritten(kWaitMs)) return HandOver::NotTaken;
    // The first instance answers once it has read everything; one still
    // starting up may take a while, and is running all the same.
    while (socket.bytesAvailable() < qint64(sizeof kTaken)) {
        if (!socket.waitForReadyRead(kHandOverMs)) return HandOver::NotTaken;
    }
    QDataStream in(&socket);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 answer = 0;
    in >> answer;
    return answer == kTaken ? HandOver::Taken : HandOver::NotTaken;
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
    if (socket->bytesAvailable() > kMaxMessage) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    quint32 magic = 0;
    QStringList arguments;
    in >> magic >> arguments;
    if (!in.commitTransaction()) return; // wait for the rest
    if (magic != kMagic) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QDataStream out(socket);
    out.setVersion(QDataStream::Qt_6_4);
    out << kTaken;
    socket->flush();
    socket->disconnectFromServer();
    emit argumentsReceived(arguments);
}

} // namespace host
