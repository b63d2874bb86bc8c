/*
 * Implements the Qt-side helpers for the fixture server: a URL conversion, an SSL configuration
 * that trusts the server's certificate, and a coroutine that waits for a request count.
 */
#include "support/qt_fixture.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

#include <qcoro/qcorotimer.h>

namespace norvelanta::test {

QUrl serverUrl(const fixture::Server &server, std::string_view pathAndQuery)
{
    return QUrl(QString::fromStdString(server.url(pathAndQuery)));
}

QSslConfiguration sslConfigurationTrusting(const fixture::Server &server)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const std::string &pem = server.certificatePem();
    // Every certificate parsed from the server's PEM is added to the CA list.
    config.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
    return config;
}

QCoro::Task<bool> untilRequests(const fixture::Server &server, std::size_t count, std::chrono::milliseconds timeout)
{
    // Polls every 5 ms with sleepFor, which suspends instead of blocking, and returns false once
    // the deadline passes with fewer requests.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (server.requestCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    co_return true;
}

}  // namespace norvelanta::test
