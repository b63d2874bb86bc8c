/*
 * Tests the demo backend's remote configuration answers, both through the app's own remote config
 * service and over a raw socket. The first test has one service check an app version below the
 * minimum and a later one check a version that meets it, sending back the first answer's ETag. The
 * second test fixes which base URL the answer gives for each Host header.
 */
#include <gtest/gtest.h>

#include "core/services/remote_config_service.h"
#include "seed/remote_config.h"
#include "support/remote_config_test_support.h"
#include "support/raw_client.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using rc_test::service;

namespace {

TEST(DemoRemoteConfig, AsksForItsVersionAndAnswersAMatchingETagWith304) {
    rc_test::Harness h;
    // The options {"99.0.0", true} make version 1.0.0 a forced update and 99.0.0 not required, as
    // the two checks below expect.
    norvelanta::demo::registerRemoteConfigRoutes(h.server, {"99.0.0", true});
    auto first = service(h, QStringLiteral("1.0.0"));
    EXPECT_EQ(runTask(first->checkUpdateRequired()), AppUpdateStatus::forceUpdate);
    EXPECT_EQ(first->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
    const QString etag = first->remoteConfig().etag();
    EXPECT_FALSE(etag.isEmpty());

    // Two hours on, a fresh service sends a second request; it must carry the stored ETag in
    // If-None-Match and keep the same config and ETag.
    h.clock->advance(2h);
    auto later = service(h, QStringLiteral("99.0.0"));
    EXPECT_EQ(runTask(later->checkUpdateRequired()), AppUpdateStatus::notRequired);
    ASSERT_EQ(h.server.requestCount(), 2u);
    EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), etag.toStdString());
    EXPECT_EQ(later->remoteConfig().etag(), etag);
    EXPECT_EQ(later->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
}

// A proxy put in front of the backend on this machine keeps the app's later
// requests going through it: the base URL handed out is the loopback
// address the fetch was sent to; any other Host gets the backend's own.
TEST(DemoRemoteConfig, TheBaseUrlIsTheLoopbackAddressTheFetchWasSentTo) {
    rc_test::Harness h;
    norvelanta::demo::registerRemoteConfigRoutes(h.server, {});
    // Builds the POST by hand so the Host header can be anything. It returns entries/base_url from
    // the JSON answer, or an empty string when that key is absent.
    const auto baseUrlFor = [&h](const char *host) {
        norvelanta::test::RawClient client(h.server.port());
        EXPECT_TRUE(client.connected());
        client.send(QByteArray("POST /v1/projects/demo/namespaces/firebase:fetch?key=k HTTP/1.1\r\nHost: ") + host +
                    "\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        const norvelanta::test::HttpAnswer answer = client.receiveAnswer();
        EXPECT_EQ(answer.status, 200) << host;
        return nlohmann::ordered_json::parse(answer.body.toStdString(), nullptr, false)
            .value("/entries/base_url"_json_pointer, std::string());
    };
    EXPECT_EQ(baseUrlFor("127.0.0.1:8791"), "http://127.0.0.1:8791");
    EXPECT_EQ(baseUrlFor("localhost:8791"), "http://localhost:8791");
    // None of these is a bare loopback host with a port, so each falls back to the server's own
    // base URL.
    for (const char *other : {"example.test:8791", "127.0.0.1:8791@example.test", "127.0.0.1:", "127.0.0.1"})
        EXPECT_EQ(baseUrlFor(other), h.server.baseUrl()) << other;
}

} // namespace
