#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// What the demo's remote configuration hands out.
struct RemoteConfigOptions {
    std::string minAppVersion = "1.0.0";
    bool forceUpdate = false;
};

// The entries: "base_url" and "app_update". The base URL is the address the
// fetch was sent to when that is a loopback one (so that the app keeps
// talking through a proxy put in front of the backend), else the server's
// own address.
nlohmann::ordered_json remoteConfigEntries(const std::string &baseUrl, const RemoteConfigOptions &options);

// POST /v1/projects/<any>/namespaces/firebase:fetch?key=<any non-empty>:
// the entries with an ETag of their content, 304 when If-None-Match holds
// it. The project is free, so the route sits in the fallback, which keeps
// answering 404 to everything else.
void registerRemoteConfigRoutes(fixture::Server &server, const RemoteConfigOptions &options);

} // namespace norvelanta::demo
