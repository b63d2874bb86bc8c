#pragma once

#include <memory>

#include "core/modules/media_module.h"

struct MHD_Daemon;

// Serves stored (encrypted) lesson files decrypted, with byte ranges, to the
// video player over HTTP on 127.0.0.1, so that no plain copy touches the
// disk. Only files inside the downloads folder are served, and only to
// requests that carry this server's random token (once) and the Host its own
// URLs name; any other request gets 403 before anything is opened or read.
//
// Requests are served on libmicrohttpd's threads, one per connection,
// connections kept alive between ranges, each body read, decrypted and sent
// in blocks of 128 KiB as the client takes them, so a connection holds about
// 1 MiB at most (socket buffers included) however far ahead the player reads.
// A connection without a request in progress is closed after the idle
// time-out, and beyond the bound on connections the one idle the longest is
// closed for each new one, so that idle clients never starve a request with
// the token.
class MicrohttpdStreamServer final : public StreamServer {
public:
    // Binds 127.0.0.1 on a free port; throws std::runtime_error when it
    // cannot.
    explicit MicrohttpdStreamServer(const StreamServerSettings &settings);
    ~MicrohttpdStreamServer() override;
    MicrohttpdStreamServer(const MicrohttpdStreamServer &) = delete;
    MicrohttpdStreamServer &operator=(const MicrohttpdStreamServer &) = delete;

    int port() const override { return m_port; }
    void setKey(const QByteArray &key) override;
    bool hasKey() const override;
    QString streamUrl(const QString &path) const override;
    Connections connections() const override;

    struct Shared;

private:
    std::unique_ptr<Shared> m_shared;
    MHD_Daemon *m_daemon = nullptr;
    int m_port = 0;
};
