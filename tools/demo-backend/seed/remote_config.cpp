/*
 * Answers the remote-config fetch from the server's fallback. Any POST to a fetch path with a
 * non-empty key gets the base URL and app-update entries, tagged with an ETag of their content;
 * every other request goes to the usual not-found reply.
 */
#include "seed/remote_config.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "language.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

bool isFetchPath(const std::string &path) {
    static const std::string prefix = "/v1/projects/";
    static const std::string suffix = "/namespaces/firebase:fetch";
    // The length check keeps the project non-empty. A project "demo" between prefix and suffix
    // passes; one containing a slash fails.
    if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix))
        return false;
    const std::string project = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return project.find('/') == std::string::npos;
}

// "127.0.0.1:<port>" or "localhost:<port>", as a proxy on this machine is
// reached; nothing else is taken from the header.
std::optional<std::string> loopbackHost(const std::optional<std::string> &host) {
    if (!host) return std::nullopt;
    for (const std::string prefix : {"127.0.0.1:", "localhost:"}) {
        if (!host->starts_with(prefix) || host->size() == prefix.size() || host->size() > prefix.size() + 5) continue;
        const std::string port = host->substr(prefix.size());
        if (std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return *host;
    }
    return std::nullopt;
}

} // namespace

nlohmann::ordered_json remoteConfigEntries(const std::string &baseUrl, const RemoteConfigOptions &options) {
    const nlohmann::ordered_json appUpdate = {{"min_app_version", options.minAppVersion},
                                              {"force_update", options.forceUpdate}};
    // app_update is JSON text inside a string, not a nested object.
    return {{"base_url", baseUrl}, {"app_update", appUpdate.dump()}};
}

void registerRemoteConfigRoutes(fixture::Server &server, const RemoteConfigOptions &options) {
    // The server's own address is captured once, at registration.
    server.setFallback([own = server.baseUrl(), options](const fixture::Request &request) {
        if (request.method != "POST" || !isFetchPath(request.decodedPath))
            return noRoute(request);
        const std::optional<std::string> host = loopbackHost(request.header("Host"));
        const nlohmann::ordered_json entries = remoteConfigEntries(host ? "http://" + *host : own, options);
        // The tag depends on the Host that was kept, so different loopback ports get different
        // tags; std::hash only has to agree within one run.
        const std::string etag = "\"" + std::to_string(std::hash<std::string>{}(entries.dump())) + "\"";
        // Checked after the tag is made but before it is compared, so a missing or empty key
        // answers 400 even with a matching If-None-Match.
        if (request.queryValue("key").value_or("").empty())
            return fixture::Reply::message("demo-backend: the fetch needs an API key", 400);
        // Compared as one whole string against the quoted tag.
        if (request.header("If-None-Match") == etag) {
            fixture::Reply notModified;
            notModified.status = 304;
            notModified.headers = {{"ETag", etag}};
            return notModified;
        }
        fixture::Reply reply =
            fixture::Reply::json(nlohmann::ordered_json{{"entries", entries}, {"state", "UPDATE"}}.dump());
        reply.headers = {{"ETag", etag}};
        return reply;
    });
}

} // namespace norvelanta::demo
