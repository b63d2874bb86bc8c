#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "state/providers.h"

class EncryptionService;
class ModuleLoader;
class StreamServer;

// The app's face of the loopback server that plays stored (encrypted) lesson
// files decrypted, with byte ranges, to the video player: the server itself
// lives in the media module (MicrohttpdStreamServer there says how it
// serves), which start() loads on first use. Only files inside the
// downloads folder are served, and only to requests that carry this run's
// random token and the Host the server's own URLs name; streamUrl() is the
// one way to make such a URL. The key is loaded on the UI thread by start()
// and handed over as bytes; until it is, requests get 500.
class LocalStreamServer {
public:
    struct Options {
        unsigned maxConnections = 128;
        std::chrono::seconds idleTimeout{5};
    };

    LocalStreamServer(std::shared_ptr<EncryptionService> encryption, std::shared_ptr<ModuleLoader> modules,
                      QString downloadsFolder);
    LocalStreamServer(std::shared_ptr<EncryptionService> encryption, std::shared_ptr<ModuleLoader> modules,
                      QString downloadsFolder, Options options);
    ~LocalStreamServer();
    LocalStreamServer(const LocalStreamServer &) = delete;
    LocalStreamServer &operator=(const LocalStreamServer &) = delete;

    // Binds 127.0.0.1 on a free port the first time (throws
    // std::runtime_error when it cannot, the media module missing among the
    // reasons), then loads the key unless it is loaded; a failed load is
    // logged and tried again by the next call.
    QCoro::Task<void> start();

    // The bound port; nothing before the first start().
    std::optional<int> port() const;

    // The URL that plays the stored file at `path`: "/stream" with "path"
    // (encoded as a URI component) and "token". Throws std::logic_error
    // before start().
    QString streamUrl(const QString &path) const;

private:
    std::shared_ptr<EncryptionService> m_encryption;
    std::shared_ptr<ModuleLoader> m_modules;
    QString m_downloadsFolder;
    Options m_options;
    std::shared_ptr<StreamServer> m_server;
};

// The run's one server; it is never stopped.
extern const state::Provider<std::shared_ptr<LocalStreamServer>> localStreamServerProvider;
