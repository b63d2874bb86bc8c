#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "state/providers.h"

class EncryptionService;
struct MHD_Daemon;

// Serves stored (encrypted) lesson files decrypted, with byte ranges, to the
// video player over HTTP on 127.0.0.1, so that no plain copy touches the
// disk. Only files inside the downloads folder are served, and only to
// requests that carry this run's random token and the Host the server's own
// URLs name; streamUrl() is the one way to make such a URL.
//
// Requests are served on the HTTP library's threads, one per connection (as
// many as the bound on connections), connections kept alive between ranges, each body read, decrypted and sent
// in blocks of 128 KiB as the client takes them, so a connection holds about
// 1 MiB at most (socket buffers included) however far ahead the player reads.
// A connection without a request in progress is closed after the idle
// time-out, and beyond the bound on connections the one idle the longest is
// closed for each new one, so that idle clients never starve a request with
// the token. The key is loaded on the UI thread by start() and handed over as
// bytes; until it is, requests get 500.
class LocalStreamServer {
public:
    struct Options {
        unsigned maxConnections = 128;
        std::chrono::seconds idleTimeout{5};
    };

    LocalStreamServer(std::shared_ptr<EncryptionService> encryption, QString downloadsFolder);
    LocalStreamServer(std::shared_ptr<EncryptionService> encryption, QString downloadsFolder, Options options);
    ~LocalStreamServer();
    LocalStreamServer(const LocalStreamServer &) = delete;
    LocalStreamServer &operator=(const LocalStreamServer &) = delete;

    // Binds 127.0.0.1 on a free port the first time (throws
    // std::runtime_error when it cannot), then loads the key unless it is
    // loaded; a failed load is logged and tried again by the next call.
    QCoro::Task<void> start();

    // The bound port; nothing before the first start().
    std::optional<int> port() const;

    // The URL that plays the stored file at `path`: "/stream" with "path"
    // (encoded as a URI component) and "token". Throws std::logic_error
    // before start().
    QString streamUrl(const QString &path) const;

    struct Shared;

private:
    std::shared_ptr<EncryptionService> m_encryption;
    std::shared_ptr<Shared> m_shared;
    MHD_Daemon *m_daemon = nullptr;
};

// The run's one server; it is never stopped.
extern const state::Provider<std::shared_ptr<LocalStreamServer>> localStreamServerProvider;
