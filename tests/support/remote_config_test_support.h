/*
 * Sets up remote-config tests: a Harness owns a loopback server standing in for the fetch
 * endpoint, a temporary folder for the cache file, and a fake clock. Its settings and client point
 * at that server, and entries builds a reply with its body and ETag header. service wraps a fresh
 * client in the update check for a given installed version.
 */
#pragma once

#include <memory>

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "core/config/remote_config_settings.h"
#include "core/services/remote_config_client.h"
#include "core/services/remote_config_service.h"
#include "state/clock.h"
#include "support/fixture_server.h"

namespace rc_test {

namespace fixture = norvelanta::fixture;

inline constexpr const char *kFetchPath = "/v1/projects/demo-project/namespaces/firebase:fetch";
inline constexpr const char *kApiKey = "k3y-with+plus";

// A fetch endpoint on loopback, a cache file in a fresh folder, and a clock
// the test moves.
struct Harness {
    fixture::Server server;
    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();

    RemoteConfigSettings settings() const {
        return {QString::fromStdString(server.baseUrl()), QStringLiteral("demo-project"),
                QStringLiteral("1:42:web:abc"), QString::fromLatin1(kApiKey), cachePath()};
    }
    // The cache file lies in the harness's own temporary folder, so each harness starts without
    // one and the file goes with the folder.
    QString cachePath() const { return dir.filePath(QStringLiteral("remote_config.json")); }

    std::shared_ptr<RemoteConfigClient> client(QString version = QStringLiteral("1.0.0")) const {
        auto made = std::make_shared<RemoteConfigClient>(settings(), std::move(version), clock);
        // Every client starts with one default, base_url, before any fetch.
        made->setDefaults({{QStringLiteral("base_url"), QStringLiteral("https://default.example")}});
        return made;
    }

    static fixture::Reply entries(const nlohmann::ordered_json &values, const std::string &etag,
                                  const char *state = "UPDATE") {
        fixture::Reply reply =
            fixture::Reply::json(nlohmann::ordered_json{{"entries", values}, {"state", state}}.dump());
        // Assignment replaces whatever headers the reply held with the ETag alone.
        reply.headers = {{"ETag", etag}};
        return reply;
    }
};

// The update check over a client of `h` for the app at version `installed`.
inline std::shared_ptr<RemoteConfigService> service(const Harness &h, const QString &installed) {
    // The client and the service are given the same version.
    return std::make_shared<RemoteConfigService>(h.client(installed), installed);
}

} // namespace rc_test
