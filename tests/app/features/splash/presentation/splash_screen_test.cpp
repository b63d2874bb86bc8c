/*
 * Drives the splash screen against a real remote configuration service that fetches from a
 * loopback fixture server, while a fake clock decides when the animation and the splash's own
 * bound run out. Each test builds the service, container and navigator through open(). It then
 * moves the clock past the animation and checks which route the navigator lands on and how many
 * fetches the server saw. The cases cover the route chosen from the update answer, a fetch that
 * hangs past the splash's bound, and an answer that arrives after the splash is gone. The server,
 * the service and a guarded pointer to the splash are the state the tests share with open().
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

#include "core/config/remote_config_settings.h"
#include "core/services/remote_config_client.h"
#include "core/services/remote_config_service.h"
#include "features/splash/presentation/splash_screen.h"
#include "support/fixture_server.h"
#include "support/startup_test_support.h"

namespace {

using namespace std::chrono_literals;
using namespace startup_test;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;

// Fetch path the fixture server answers; its project segment is the same norvelanta-test that
// open() puts in settings.projectId.
const std::string kFetchPath = "/v1/projects/norvelanta-test/namespaces/firebase:fetch";

// The given JSON text becomes the string value of the app_update entry, not a nested object. For
// example, fetchAnswer(R"({"force_update": true})") dumps as
// {"entries":{"app_update":"{\"force_update\": true}"},"state":"UPDATE"}, with entries first
// because ordered_json keeps insertion order.
std::string fetchAnswer(const std::string &appUpdate) {
    nlohmann::ordered_json body = {{"entries", {{"app_update", appUpdate}}}, {"state", "UPDATE"}};
    return body.dump();
}

class SplashScreenTest : public ::testing::Test, public StartupFixture {
protected:
    // The splash over a real remote configuration that fetches from the
    // loopback server; the installed version is 1.0.0.
    void open() {
        RemoteConfigSettings settings;
        settings.endpoint = QString::fromStdString(server.baseUrl());
        settings.projectId = QStringLiteral("norvelanta-test");
        settings.appId = QStringLiteral("1:1:web:1");
        settings.apiKey = QStringLiteral("test-key");
        // A fresh installation: no values kept from an earlier fetch.
        settings.cachePath = dir.filePath(QStringLiteral("remote_config.json"));
        QFile::remove(settings.cachePath);
        // Both the client and the service are given 1.0.0 as the installed version, which the
        // cases' min_app_version values are compared with.
        auto client = std::make_shared<RemoteConfigClient>(settings, QStringLiteral("1.0.0"), clock);
        service = std::make_shared<RemoteConfigService>(client, QStringLiteral("1.0.0"));
        // The override makes the container hand the splash this service, built over the loopback
        // server, instead of the provider's own.
        makeContainer(false, {remoteConfigServiceProvider.overrideWithValue(service)});
        openNavigator(QStringLiteral("/splash"), {screenRoute<SplashScreen>(QStringLiteral("/splash"))});
        // qobject_cast yields null if the current page is not a SplashScreen, which the first test
        // asserts against. The QPointer turns null once the page is destroyed, which is what the
        // later isNull checks rely on.
        splash = qobject_cast<SplashScreen *>(navigator->currentPage());
    }

    Server server;
    std::shared_ptr<RemoteConfigService> service;
    QPointer<SplashScreen> splash;
};

TEST_F(SplashScreenTest, LeavesAfterTheAnimationForWhatTheUpdateCheckSays) {
    struct Case {
        const char *appUpdate;
        const char *route;
        std::optional<bool> force;
    };
    // Case by case: a minimum equal to the installed 1.0.0 goes to /landing and has no flag to
    // check. A minimum of 2.0.0 goes to /app_update, with the page's flag carrying force_update.
    const Case cases[] = {
        {R"({"min_app_version": "1.0.0", "force_update": false})", "/landing", std::nullopt},
        {R"({"min_app_version": "2.0.0", "force_update": false})", "/app_update", false},
        {R"({"min_app_version": "2.0.0", "force_update": true})", "/app_update", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.appUpdate);
        // The previous case's navigator and container are dropped so that open() builds fresh
        // ones. The server lives across cases, so its reply is replaced and its request log
        // cleared.
        navigator.reset();
        container.reset();
        server.reply("POST", kFetchPath, Reply::json(fetchAnswer(c.appUpdate)));
        server.clearRequests();
        open();
        ASSERT_NE(splash, nullptr);
        // The fetch starts with the screen and is done long before the end.
        ASSERT_TRUE(waitUntil([&] { return service->initialized(); }));
        EXPECT_EQ(server.requestCount(), 1u);

        // One millisecond short of the animation, the splash must still be showing and its
        // animation not complete, even though the fetch has already answered.
        clock->advance(std::chrono::milliseconds(SplashScreen::kAnimationMs - 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(navigator->currentName(), "/splash");
        EXPECT_FALSE(splash->animationCompleted());

        clock->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return navigator->currentName() != "/splash"; }));
        EXPECT_EQ(navigator->currentName(), c.route);
        // One page only: the target route replaces the splash rather than being pushed over it.
        EXPECT_EQ(navigator->pageCount(), 1);
        if (c.force) {
            EXPECT_EQ(navigator->currentPage()->property("flag").toBool(), *c.force);
        }
        // The check answered from the first fetch: nothing sent again.
        EXPECT_EQ(server.requestCount(), 1u);
        // Once pending deletions are processed, the replaced splash has been destroyed, so the
        // guarded pointer is null.
        settle();
        EXPECT_TRUE(splash.isNull());
    }
}

// An endpoint that never answers: one fetch only, and the splash leaves at
// its own bound after the animation, long before the fetch's 60 s.
TEST_F(SplashScreenTest, AHangingFetchHoldsTheSplashOnlyUntilItsBound) {
    server.reply("POST", kFetchPath,
                 Reply::stalled(fetchAnswer(R"({"min_app_version": "9.0.0", "force_update": true})")));
    open();
    // Waiting until the server holds the request open makes sure the fetch has started before any
    // clock time passes.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    clock->advance(std::chrono::milliseconds(SplashScreen::kAnimationMs));
    // Together the two advances reach kAnimationMs + kUpdateCheckBoundMs - 1. That is the last
    // moment the splash still waits for the check.
    clock->advance(std::chrono::milliseconds(SplashScreen::kUpdateCheckBoundMs - 1));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(navigator->currentName(), "/splash");

    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() != "/splash"; }));
    // The stalled answer asks for a forced update to 9.0.0, yet the splash goes to /landing,
    // because the check had not answered by the bound.
    EXPECT_EQ(navigator->currentName(), "/landing");
    EXPECT_EQ(server.requestCount(), 1u);

    // The fetch answering later changes nothing of where the app went.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return service->initialized(); }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(navigator->currentName(), "/landing");
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(SplashScreenTest, AnAnswerAfterTheScreenHasGoneIsDropped) {
    server.reply("POST", kFetchPath,
                 Reply::stalled(fetchAnswer(R"({"min_app_version": "9.0.0", "force_update": true})")));
    open();
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    // The animation ends while the fetch hangs: the check waits for that
    // same fetch, sending nothing more.
    clock->advance(std::chrono::milliseconds(SplashScreen::kAnimationMs));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(navigator->currentName(), "/splash");

    // Navigating away while the check still waits for the stalled fetch takes the splash off the
    // stack.
    navigator->go(QStringLiteral("/main"));
    settle();
    ASSERT_TRUE(splash.isNull());

    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return service->initialized(); }));
    // Let the check's continuation run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // After the stalled fetch is released and the service is initialized, the route stays /main
    // with one page. The late answer pushed nothing.
    EXPECT_EQ(navigator->currentName(), "/main");
    EXPECT_EQ(navigator->pageCount(), 1);
}

} // namespace
