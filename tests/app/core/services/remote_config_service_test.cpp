#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "core/config/app_version.h"
#include "core/providers/api_providers.h"
#include "core/services/remote_config_cache.h"
#include "core/services/remote_config_service.h"
#include "remote_config_test_support.h"
#include "seed/remote_config.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using rc_test::Harness;
namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;

namespace {

std::shared_ptr<RemoteConfigService> service(const Harness &h, const QString &installed) {
    return std::make_shared<RemoteConfigService>(h.client(installed), installed);
}

TEST(AppUpdateCheck, InstalledVersionAgainstTheRemoteRule) {
    struct Row {
        const char *installed;
        std::optional<std::string> appUpdate; // none: no remote value, the default applies
        AppUpdateStatus expected;
    };
    const Row rows[] = {
        {"1.0.0", R"({"min_app_version": "1.0.0", "force_update": false})", AppUpdateStatus::notRequired},
        {"1.9.9", R"({"min_app_version": "1.10.0"})", AppUpdateStatus::optionalUpdate},
        {"2.0", R"({"min_app_version": "1.9.9"})", AppUpdateStatus::notRequired},
        {"1.2", R"({"min_app_version": "1.2.0"})", AppUpdateStatus::optionalUpdate},
        {"1.2.0", R"({"min_app_version": "1.2"})", AppUpdateStatus::notRequired},
        {"0.9.0", R"({"min_app_version": "1.0.0", "force_update": true})", AppUpdateStatus::forceUpdate},
        {"0.9.0", R"({"min_app_version": "1.0.0", "force_update": false})", AppUpdateStatus::optionalUpdate},
        {"1.0.0", R"({"min_app_version": 2, "force_update": true})", AppUpdateStatus::forceUpdate},
        {"1.0a", R"({"min_app_version": "9.0.0", "force_update": true})", AppUpdateStatus::notRequired},
        {"1.0.0", R"({"min_app_version": "1..2", "force_update": true})", AppUpdateStatus::notRequired},
        {"1.0.0", R"({"min_app_version": [9, 0], "force_update": true})", AppUpdateStatus::notRequired},
        // Unreadable rules give the defaults (minimum 1.0.0, not forced).
        {"0.9.0", R"([{"min_app_version": "9.0.0", "force_update": true}])", AppUpdateStatus::optionalUpdate},
        {"1.0.0", R"({"min_app_version": "9.0.0", "force_update": "true"})", AppUpdateStatus::notRequired},
        {"0.9.0", R"({"min_app_version": "9.0.0", "force_update": "true"})", AppUpdateStatus::optionalUpdate},
        {"0.9.0", "not json", AppUpdateStatus::optionalUpdate},
        {"0.9.0", std::nullopt, AppUpdateStatus::optionalUpdate},
        {"1.0.0", std::nullopt, AppUpdateStatus::notRequired},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.installed) + " / " + row.appUpdate.value_or("(default)"));
        Harness h;
        json entries = json::object();
        if (row.appUpdate) entries["app_update"] = *row.appUpdate;
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries(entries, "\"e\""));
        EXPECT_EQ(runTask(service(h, QString::fromLatin1(row.installed))->checkUpdateRequired()), row.expected);
        EXPECT_EQ(h.server.requestCount(), 1u);
    }
}

TEST(AppUpdateCheck, ASecondCheckDoesNotFetchAgain) {
    Harness h;
    h.server.reply("POST", rc_test::kFetchPath,
                   Harness::entries({{"app_update", R"({"min_app_version": "2.0.0"})"}}, "\"e\""));
    auto s = service(h, QStringLiteral("1.0.0"));
    EXPECT_EQ(runTask(s->checkUpdateRequired()), AppUpdateStatus::optionalUpdate);
    EXPECT_TRUE(s->initialized());
    h.clock->advance(2h); // past the interval: only the flag holds the fetch back
    EXPECT_EQ(runTask(s->checkUpdateRequired()), AppUpdateStatus::optionalUpdate);
    runTask(s->initialize());
    EXPECT_EQ(h.server.requestCount(), 1u);
}

TEST(AppUpdateCheck, AFailedInitialisationIsRetriedByTheNextCall) {
    Harness h;
    h.server.replyQueue(
        "POST", rc_test::kFetchPath,
        {fixture::Reply::json("{}", 503),
         Harness::entries({{"app_update", R"({"min_app_version": "3.0.0", "force_update": true})"}}, "\"e\"")});
    auto s = service(h, QStringLiteral("1.0.0"));
    runTask(s->initialize()); // never fails
    EXPECT_FALSE(s->initialized());
    EXPECT_EQ(runTask(s->checkUpdateRequired()), AppUpdateStatus::forceUpdate);
    EXPECT_TRUE(s->initialized());
    EXPECT_EQ(h.server.requestCount(), 2u);
}

TEST(AppUpdateCheck, ACheckDuringTheFirstInitialisationStartsASecondOne) {
    Harness h;
    fixture::Reply slow = Harness::entries({{"app_update", R"({"min_app_version": "2.0.0"})"}}, "\"e\"");
    slow.delay = 200ms;
    h.server.reply("POST", rc_test::kFetchPath, slow);
    auto s = service(h, QStringLiteral("1.0.0"));
    auto first = s->initialize();
    EXPECT_EQ(runTask(s->checkUpdateRequired()), AppUpdateStatus::optionalUpdate);
    runTask(std::move(first));
    EXPECT_EQ(h.server.requestCount(), 2u);
    EXPECT_TRUE(s->initialized());
}

TEST(AppUpdateCheck, InstalledVersionIsTheProductVersionUpToThePlus) {
    EXPECT_EQ(AppVersion::installedFrom(QStringLiteral("1.0.0+5")), QStringLiteral("1.0.0"));
    EXPECT_EQ(AppVersion::installedFrom(QStringLiteral("2.1")), QStringLiteral("2.1"));
    EXPECT_EQ(AppVersion::installed(), AppVersion::installedFrom(QStringLiteral(NORVELANTA_VERSION)));
    EXPECT_FALSE(AppVersion::installed().contains(QLatin1Char('+')));
}

TEST(RemoteConfigBaseUrl, TheConsumerTakesTheRemoteValueOnlyWhenAcceptable) {
    qunsetenv("NORVELANTA_BASE_URL");
    for (const auto &[remote, expected] : std::vector<std::pair<std::string, std::string>>{
             {"http://127.0.0.1:4321", "http://127.0.0.1:4321"}, {"http://evil.example", ""}, {"", ""}}) {
        SCOPED_TRACE(remote);
        Harness h;
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"base_url", remote}}, "\"e\""));
        state::Container container({remoteConfigSettingsProvider.overrideWithValue(h.settings()),
                                    state::clockProvider.overrideWithValue(h.clock)});
        const QString builtIn = container.read(baseUrlProvider); // before any fetch
        EXPECT_EQ(builtIn, AppConfig::defaultBaseUrl());
        runTask(container.read(remoteConfigServiceProvider)->initialize());
        EXPECT_EQ(container.read(baseUrlProvider).toStdString(), expected.empty() ? builtIn.toStdString() : expected);
    }
}

} // namespace

namespace {

TEST(DemoRemoteConfig, AsksForItsVersionAndAnswersAMatchingETagWith304) {
    Harness h;
    norvelanta::demo::registerRemoteConfigRoutes(h.server, {"99.0.0", true});
    auto first = service(h, QStringLiteral("1.0.0"));
    EXPECT_EQ(runTask(first->checkUpdateRequired()), AppUpdateStatus::forceUpdate);
    EXPECT_EQ(first->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
    const QString etag = first->remoteConfig().etag();
    EXPECT_FALSE(etag.isEmpty());

    h.clock->advance(2h);
    auto later = service(h, QStringLiteral("99.0.0"));
    EXPECT_EQ(runTask(later->checkUpdateRequired()), AppUpdateStatus::notRequired);
    ASSERT_EQ(h.server.requestCount(), 2u);
    EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), etag.toStdString());
    EXPECT_EQ(later->remoteConfig().etag(), etag);
    EXPECT_EQ(later->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
}

} // namespace
