/*
 * Tests the app-update check of the remote config service against a fake server that answers the
 * fetch POST with an app_update rule. Each case builds its own Harness, so the request count
 * starts at zero and shows how many fetches a check or an initialisation caused. The cases cover
 * how installed and minimum versions compare, and what malformed or deeply nested rules fall back
 * to, both now and when reread from the cache at the next start. They also check that a successful
 * initialisation is not repeated, that a failed one is retried, and that concurrent calls share
 * one in-flight fetch.
 */
#include <gtest/gtest.h>

#include "core/services/remote_config_cache.h"
#include "core/services/remote_config_service.h"
#include "support/hostile_json.h"
#include "support/qt_fixture.h"
#include "support/remote_config_test_support.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using rc_test::Harness;
using rc_test::service;
namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;

namespace {

TEST(AppUpdateCheck, InstalledVersionAgainstTheRemoteRule) {
    struct Row {
        const char *installed;
        std::optional<std::string> appUpdate; // none: no remote value, the default applies
        AppUpdateStatus expected;
    };
    // Versions compare part by part as numbers, so 1.9.9 is below 1.10.0, and a shorter version
    // that matches on its shared parts counts as lower: 1.2 is below 1.2.0, but 1.2.0 meets a
    // minimum of 1.2. A bare number such as 2 is read as a minimum. An unreadable installed
    // version or minimum (1.0a, 1..2, an array) gives notRequired even when forced, while a
    // non-boolean force_update or a rule that is not an object drops the whole rule to the
    // defaults.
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
        // Each row is named by its installed version and rule text, so the failing row can be
        // found.
        SCOPED_TRACE(std::string(row.installed) + " / " + row.appUpdate.value_or("(default)"));
        Harness h;
        json entries = json::object();
        // A row without a rule leaves app_update out of the reply, so the service's own default
        // applies.
        if (row.appUpdate) entries["app_update"] = *row.appUpdate;
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries(entries, "\"e\""));
        EXPECT_EQ(runTask(service(h, QString::fromLatin1(row.installed))->checkUpdateRequired()), row.expected);
        // Exactly one fetch per fresh service: the check initialises it once.
        EXPECT_EQ(h.server.requestCount(), 1u);
    }
}

// A rule nested far too deep is cached like any value; neither this run's
// check nor the next start's (which reads it from the cache before any
// fetch) may trip over it.
TEST(AppUpdateCheck, ADeeplyNestedRuleGivesTheDefaultsNowAndAtTheNextStart) {
    // These rules nest 100000 levels deep in the minimum, in force_update and as the whole rule.
    // Each must fall back to the defaults, and 0.9.0, being below the default minimum of 1.0.0,
    // then gives optionalUpdate.
    const std::string rules[] = {
        R"({"min_app_version": )" + norvelanta::test::deepArray(100000) + R"(, "force_update": true})",
        R"({"min_app_version": "9.0.0", "force_update": )" + norvelanta::test::deepObject(100000) + "}",
        norvelanta::test::deepArray(100000),
    };
    for (const std::string &rule : rules) {
        SCOPED_TRACE(rule.substr(0, 40));
        Harness h;
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"app_update", rule}}, "\"e\""));
        EXPECT_EQ(runTask(service(h, QStringLiteral("0.9.0"))->checkUpdateRequired()), AppUpdateStatus::optionalUpdate);

        // A second service on the same Harness stands for the next start and shares the cache the
        // first one filled.
        auto next = service(h, QStringLiteral("0.9.0"));
        // The cache keeps the raw rule string, even though it cannot be read as a rule.
        EXPECT_EQ(next->remoteConfig().getString(QStringLiteral("app_update")), QString::fromStdString(rule));
        EXPECT_EQ(runTask(next->checkUpdateRequired()), AppUpdateStatus::optionalUpdate);
        EXPECT_EQ(h.server.requestCount(), 1u);  // the second start is within the hour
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
    // An explicit initialize after a successful one does not fetch either.
    runTask(s->initialize());
    EXPECT_EQ(h.server.requestCount(), 1u);
}

TEST(AppUpdateCheck, AFailedInitialisationIsRetriedByTheNextCall) {
    Harness h;
    // The first fetch fails with 503, and the second returns a forced rule with a minimum of
    // 3.0.0.
    h.server.replyQueue(
        "POST", rc_test::kFetchPath,
        {fixture::Reply::json("{}", 503),
         Harness::entries({{"app_update", R"({"min_app_version": "3.0.0", "force_update": true})"}}, "\"e\"")});
    auto s = service(h, QStringLiteral("1.0.0"));
    runTask(s->initialize()); // never fails
    EXPECT_FALSE(s->initialized());
    // The check finds the service uninitialised, initialises it again and takes the second reply.
    // Because 1.0.0 is below 3.0.0 and the rule is forced, it gives forceUpdate.
    EXPECT_EQ(runTask(s->checkUpdateRequired()), AppUpdateStatus::forceUpdate);
    EXPECT_TRUE(s->initialized());
    EXPECT_EQ(h.server.requestCount(), 2u);
}

// The splash starts one initialisation and its update check would start a
// second while the first is in flight: they share the one fetch.
TEST(AppUpdateCheck, ACheckDuringTheFirstInitialisationSharesItsFetch) {
    Harness h;
    // The reply is held back until releaseStalled, which keeps the first fetch in flight while the
    // other calls start.
    h.server.reply("POST", rc_test::kFetchPath,
                   fixture::Reply::stalled(
                       Harness::entries({{"app_update", R"({"min_app_version": "2.0.0"})"}}, "\"e\"").body));
    auto s = service(h, QStringLiteral("1.0.0"));
    auto first = s->initialize();
    auto second = s->initialize();
    auto check = s->checkUpdateRequired();
    // Waits until the server has seen the first request, so the later count can show that no
    // second one followed.
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(h.server, 1)));
    // Spinning the event loop gives the second initialize or the check a chance to start a fetch
    // of its own.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(h.server.requestCount(), 1u);
    // The check waits on the shared fetch instead of answering from the defaults.
    EXPECT_FALSE(check.isReady());

    h.server.releaseStalled();
    EXPECT_EQ(runTask(std::move(check)), AppUpdateStatus::optionalUpdate);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(h.server.requestCount(), 1u);
    EXPECT_TRUE(s->initialized());
}

} // namespace
