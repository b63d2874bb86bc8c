#include "host/single_instance.h"

#include <cstdio>

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace host {

namespace {

constexpr quint32 kMagic = 0x4e524c31; // "NRL1"
// The arguments of one start; anything larger is not ours.
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr int kWaitMs = 2000;
constexpr int kHandOverMs = 5000;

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

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {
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

bool SingleInstance::forwardToRunning(const QStringList &arguments) {
    if (name_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(encode(arguments));
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    // The first instance closes the connection once it has read everything;
    // one still starting up may take a while, and is running all the same.
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kHandOverMs);
    return true;
}

bool SingleInstance::listen() {
    if (name_.isEmpty()) return false;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_)) return true;
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it (forwardToRunning failed): left by a crash.
        QLocalServer::removeServer(name_);
        if (server_.listen(name_)) return true;
    }
    warn(QStringLiteral("cannot listen for later starts: ") + server_.errorString());
    return false;
}

void SingleInstance::accept() {
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_4);
            in.startTransaction();
            quint32 magic = 0;
            QStringList arguments;
            in >> magic >> arguments;
            if (!in.commitTransaction()) return; // wait for the rest
            socket->disconnectFromServer();
            if (magic == kMagic) emit argumentsReceived(arguments);
        });
    }
}

} // namespace host
