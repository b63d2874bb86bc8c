#pragma once

// Qt-side helpers for talking to a fixture server.

#include <chrono>
#include <cstddef>
#include <string_view>

#include <QSslConfiguration>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "support/fixture_server.h"

namespace norvelanta::test {

// server.url(pathAndQuery) as a QUrl (parsed in tolerant mode).
QUrl serverUrl(const fixture::Server &server, std::string_view pathAndQuery = {});

// The default configuration with the server's certificate added to the CA
// list, for QNetworkRequest::setSslConfiguration.
QSslConfiguration sslConfigurationTrusting(const fixture::Server &server);

// Like Server::waitForRequests, but keeps the calling thread's event loop
// running, so the client on that thread can go on sending.
QCoro::Task<bool> untilRequests(const fixture::Server &server, std::size_t count,
                                std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace norvelanta::test
