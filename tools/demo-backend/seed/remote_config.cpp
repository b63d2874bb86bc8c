#include "seed/remote_config.h"

#include <functional>

#include "language.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

bool isFetchPath(const std::string &path) {
    static const std::string prefix = "/v1/projects/";
    static const std::string suffix = "/namespaces/firebase:fetch";
    if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix))
        return false;
    const std::string project = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return project.find('/') == std::string::npos;
}

} // namespace

nlohmann::ordered_json remoteConfigEntries(const fixture::Server &server, const RemoteConfigOptions &options) {
    const nlohmann::ordered_json appUpdate = {{"min_app_version", options.minAppVersion},
                                              {"force_update", options.forceUpdate}};
    return {{"base_url", server.baseUrl()}, {"app_update", appUpdate.dump()}};
}

void registerRemoteConfigRoutes(fixture::Server &server, const RemoteConfigOptions &options) {
    const nlohmann::ordered_json entries = remoteConfigEntries(server, options);
    const std::string etag = "\"" + std::to_string(std::hash<std::string>{}(entries.dump())) + "\"";
    server.setFallback([entries, etag](const fixture::Request &request) {
        if (request.method != "POST" || !isFetchPath(request.decodedPath))
            return noRoute(request);
        if (request.queryValue("key").value_or("").empty())
            return fixture::Reply::message("demo-backend: the fetch needs an API key", 400);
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
