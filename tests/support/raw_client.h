#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

namespace norvelanta::test {

struct HttpAnswer {
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A blocking TCP client with a small receive buffer, for what curl cannot do
// against a server on 127.0.0.1: read slowly, leave mid-body, send raw
// requests, see a close.
class RawClient {
public:
    explicit RawClient(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 64 * 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        // A read that waits this long has failed, the test does not hang.
        const timeval patience{30, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(); }

    bool connected() const { return m_connected; }
    void send(const QByteArray &bytes) { (void)!::write(m_fd, bytes.constData(), size_t(bytes.size())); }
    // Up to n bytes; fewer only when the server closed.
    QByteArray receive(qsizetype n) {
        QByteArray bytes;
        char buffer[16 * 1024];
        while (bytes.size() < n) {
            const ssize_t got = ::read(m_fd, buffer, size_t(std::min<qsizetype>(n - bytes.size(), sizeof buffer)));
            if (got <= 0) break;
            bytes.append(buffer, got);
        }
        return bytes;
    }
    // Everything up to the end of the headers.
    QByteArray receiveHeaders() {
        QByteArray bytes;
        while (!bytes.endsWith("\r\n\r\n")) {
            const QByteArray one = receive(1);
            if (one.isEmpty()) break;
            bytes += one;
        }
        return bytes;
    }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // One answer: status, headers, and the body its content-length gives.
    HttpAnswer receiveAnswer() {
        HttpAnswer answer;
        const QList<QByteArray> lines = receiveHeaders().split('\n');
        answer.status = lines.first().split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) answer.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        answer.body = receive(answer.headers.value("content-length").toLongLong());
        return answer;
    }
    // True once the server has closed the connection; false when it is
    // still open after the patience of a read.
    bool closedByServer() {
        char byte;
        return ::read(m_fd, &byte, 1) == 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace norvelanta::test
