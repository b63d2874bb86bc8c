/*
 * Tests of the remote config client against a local fixture server, a settable clock and a cache
 * file, all held by a Harness. Each test queues server replies, builds clients with h.client() and
 * drives fetchAndActivate to its end with runTask. It then checks what the server received, the
 * values and ETag the client holds, its fetch time and what was written to the cache. Clients
 * built from one Harness share its clock and cache path, so a second client plays a later start of
 * the app that reads what the first one stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "core/services/remote_config_cache.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/qt_fixture.h"
#include "support/remote_config_test_support.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using rc_test::Harness;
namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;

namespace {

TEST(RemoteConfigClient, FetchSendsTheProtocolRequestAndActivatesTheEntries) {
    Harness h;
    // The only reply carries base_url and ETag "e1"; until it is activated, getString still gives
    // the default.
    h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"base_url", "http://127.0.0.1:9"}}, "\"e1\""));
    auto client = h.client(QStringLiteral("1.2.3"));
    EXPECT_EQ(client->getString(QStringLiteral("base_url")), QStringLiteral("https://default.example"));

    runTask(client->fetchAndActivate());

    ASSERT_EQ(h.server.requestCount(), 1u);
    const fixture::Request request = *h.server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.decodedPath, rc_test::kFetchPath);
    // The API key goes in the query, and the expected text shows its '+' percent-encoded as %2B.
    EXPECT_EQ(request.query, "key=k3y-with%2Bplus");
    // With no ETag known yet, the request asks with "*".
    EXPECT_EQ(request.header("If-None-Match"), "*");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const json body = json::parse(request.body);
    // Exactly three fields are allowed, so any extra field sent in the body fails here.
    EXPECT_EQ(body.size(), 3u);
    EXPECT_EQ(body.at("app_id"), "1:42:web:abc");
    EXPECT_EQ(body.at("app_version"), "1.2.3");
    EXPECT_EQ(body.at("app_instance_id").get<std::string>(), client->appInstanceId().toStdString());
    EXPECT_GE(client->appInstanceId().size(), 16);

    EXPECT_EQ(client->getString(QStringLiteral("base_url")), QStringLiteral("http://127.0.0.1:9"));
    // A key that is neither in the answer nor in the defaults reads as an empty string.
    EXPECT_EQ(client->getString(QStringLiteral("missing")), QString());
    EXPECT_EQ(client->etag(), QStringLiteral("\"e1\""));
}

// After a first fetch brought {"a": "1"} with ETag "e1", an hour later the
// second answer is one of these.
TEST(RemoteConfigClient, EachAnswerKeepsEmptiesReplacesOrFailsWithoutChange) {
    // One second answer; valueOfA and etag are what the client and its cache must hold afterwards.
    struct Row {
        const char *name;
        fixture::Reply reply;
        bool fails;
        QString valueOfA; // after the second fetch
        QString etag;
    };
    fixture::Reply notModified;
    notModified.status = 304;
    // Same shape as an update, but "a" is the number 2, not a string, which the client must
    // reject.
    fixture::Reply entriesNotText = Harness::entries({{"a", 2}}, "\"e2\"");
    // NO_CHANGE behaves like 304 and keeps value and ETag; NO_TEMPLATE and EMPTY_CONFIG clear the
    // values but take the new ETag; every failing row keeps "1" and "e1".
    const Row rows[] = {
        {"update", Harness::entries({{"a", "2"}}, "\"e2\""), false, "2", "\"e2\""},
        {"304", notModified, false, "1", "\"e1\""},
        {"NO_CHANGE", Harness::entries(json::object(), "\"e2\"", "NO_CHANGE"), false, "1", "\"e1\""},
        {"NO_TEMPLATE", Harness::entries(json::object(), "\"e3\"", "NO_TEMPLATE"), false, "", "\"e3\""},
        {"EMPTY_CONFIG", Harness::entries(json::object(), "\"e3\"", "EMPTY_CONFIG"), false, "", "\"e3\""},
        {"500", fixture::Reply::json(R"({"error":"boom"})", 500), true, "1", "\"e1\""},
        {"non-JSON", fixture::Reply::text("<html>oops</html>"), true, "1", "\"e1\""},
        {"unknown state", Harness::entries({{"a", "2"}}, "\"e2\"", "INSTANCE_STATE_UNSPECIFIED"), true, "1", "\"e1\""},
        {"entry not text", entriesNotText, true, "1", "\"e1\""},
        {"dropped", fixture::Reply::dropped(), true, "1", "\"e1\""},
        {"nested too deep", fixture::Reply::json(R"({"entries":)" + norvelanta::test::deepObject(20000) + "}"), true,
         "1", "\"e1\""},
        {"over the size limit", fixture::Reply::generated(5u * 1024 * 1024, true), true, "1", "\"e1\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        // The first request gets the "e1" entries and the second gets this row's reply.
        h.server.replyQueue("POST", rc_test::kFetchPath, {Harness::entries({{"a", "1"}}, "\"e1\""), row.reply});
        auto client = h.client();
        runTask(client->fetchAndActivate());
        const auto firstFetch = client->lastFetchTime();
        // One second past the hour, so the second call sends a request, as the count of 2 below
        // confirms.
        h.clock->advance(3601s);

        LogCapture logs;
        if (row.fails)
            EXPECT_THROW(runTask(client->fetchAndActivate()), RemoteConfigError);
        else
            EXPECT_NO_THROW(runTask(client->fetchAndActivate()));

        ASSERT_EQ(h.server.requestCount(), 2u);
        EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), "\"e1\"");
        EXPECT_EQ(client->getString(QStringLiteral("a")), row.valueOfA);
        EXPECT_EQ(client->etag(), row.etag);
        // A failure keeps the first fetch time; any success, a 304 included, sets it to the
        // clock's current time.
        EXPECT_EQ(client->lastFetchTime(), row.fails ? firstFetch : std::optional(h.clock->now()));
        // What a later run finds is what this one holds.
        const auto stored = RemoteConfigCache::load(h.cachePath());
        ASSERT_TRUE(stored.has_value());
        // A fresh client reads only the cache, so its value shows what was stored, not what this
        // client holds in memory.
        EXPECT_EQ(h.client()->getString(QStringLiteral("a")), row.valueOfA);
        EXPECT_EQ(stored->etag, row.etag);
        // No log line, even one written for a failure, may carry the API key.
        for (const auto &message : logs.messages())
            EXPECT_FALSE(message.text.contains(QString::fromLatin1(rc_test::kApiKey))) << message.text.toStdString();
    }
}

// The fetch may hold the last reference to its client: an answer over the
// limit then ends the client, its network manager and the reply together,
// which must not happen inside the reply's abort (it crashed most runs).
TEST(RemoteConfigClient, AnAnswerOverTheLimitEndsCleanlyWhenTheFetchHoldsTheLastClient) {
    Harness h;
    h.server.reply("POST", rc_test::kFetchPath, fixture::Reply::generated(1024 * 1024, true));
    // Twenty runs, because the crash did not show on every run.
    for (int run = 0; run < 20; ++run) {
        auto client = h.client();
        // The 1 MiB reply is far above the 4096 bytes given here, so the read stops on the limit.
        client->setConfigSettings({60s, 0s, 4 * 1024});
        QCoro::Task<void> fetch = client->fetchAndActivate();
        // After this reset, the pending fetch holds the only reference to the client.
        client.reset();
        EXPECT_THROW(runTask(std::move(fetch)), RemoteConfigError);
    }
}

TEST(RemoteConfigClient, TheTimeOutBoundsTheWholeRequest) {
    Harness h;
    // The stalled reply never completes, so only the time-out can end the fetch.
    h.server.reply("POST", rc_test::kFetchPath, fixture::Reply::stalled(R"({"entries":{"a":"late"}})"));
    auto client = h.client();
    client->setConfigSettings({60s, 3600s});

    auto pending = client->fetchAndActivate();
    // Waits until the server has the request, so the time-out clock is already running.
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(h.server, 1)));
    // At 59 s, one short of the 60 s time-out, the fetch must still be pending.
    h.clock->advance(59s);
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(h.server, 1))); // lets the loop turn
    EXPECT_FALSE(pending.isReady());
    // This second reaches 60 s, the time-out.
    h.clock->advance(1s);

    EXPECT_THROW(runTask(std::move(pending), 2s), RemoteConfigError);
    // A first fetch that timed out leaves no value and no fetch time.
    EXPECT_EQ(client->getString(QStringLiteral("a")), QString());
    EXPECT_FALSE(client->lastFetchTime().has_value());
}

TEST(RemoteConfigClient, ALaterRunSeesTheValuesAndSendsNothingWithinTheHour) {
    Harness h;
    h.server.replyQueue("POST", rc_test::kFetchPath, [] {
        fixture::Reply notModified;
        notModified.status = 304;
        return std::vector{Harness::entries({{"a", "1"}}, "\"e1\""), notModified};
    }());
    auto first = h.client();
    runTask(first->fetchAndActivate());
    namespace fs = std::filesystem;
    // The cache is written readable and writable by its owner only.
    EXPECT_EQ(fs::status(h.cachePath().toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // 59 minutes is inside the hour, so the second client, with the fetch time it loaded from the
    // cache, must not send.
    h.clock->advance(59min);
    auto second = h.client();
    EXPECT_EQ(second->getString(QStringLiteral("a")), QStringLiteral("1")); // before any fetch
    EXPECT_EQ(second->appInstanceId(), first->appInstanceId());
    runTask(second->fetchAndActivate());
    EXPECT_EQ(h.server.requestCount(), 1u);

    // Now 61 minutes have passed since the fetch, so a request goes out with the ETag stored by
    // the first client.
    h.clock->advance(2min);
    runTask(second->fetchAndActivate());
    ASSERT_EQ(h.server.requestCount(), 2u);
    EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), "\"e1\"");
    // The instance id also comes back from the cache, not newly made.
    EXPECT_EQ(json::parse(h.server.lastRequest()->body).at("app_instance_id"), first->appInstanceId().toStdString());
    EXPECT_EQ(second->getString(QStringLiteral("a")), QStringLiteral("1"));
}

// Set aside as well, so that no later start reads it again.
TEST(RemoteConfigClient, ACorruptCacheIsLoggedIgnoredAndSetAside) {
    // Broken input: text that is no JSON, a value that is a number, a top-level array, and two
    // nestings 20000 deep.
    const std::string contents[] = {
        "not json at all",
        R"({"values": {"a": 1}, "etag": "x", "fetched_at": null, "app_instance_id": "id"})",
        R"([1, 2])",
        R"({"values": {"a": )" + norvelanta::test::deepArray(20000) + R"(}, "etag": "x", "fetched_at": null,
            "app_instance_id": "id"})",
        norvelanta::test::deepObject(20000),
    };
    for (const std::string &content : contents) {
        SCOPED_TRACE(content.substr(0, 40));
        Harness h;
        QFile file(h.cachePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), qint64(content.size()));
        file.close();
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"a", "fresh"}}, "\"e1\""));

        LogCapture logs;
        auto client = h.client();
        // Each broken cache gives exactly one critical message in the "norvelanta" category.
        EXPECT_EQ(logs.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
        EXPECT_EQ(client->getString(QStringLiteral("base_url")), QStringLiteral("https://default.example"));
        EXPECT_EQ(client->getString(QStringLiteral("a")), QString());
        // The broken file is moved to the cache path plus ".corrupt" with its bytes unchanged.
        QFile aside(h.cachePath() + QStringLiteral(".corrupt"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll().toStdString(), content);
        runTask(client->fetchAndActivate()); // not held back by a fetch time it could not read
        // Since no ETag was taken from the broken file, the fetch asks with "*".
        EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), "*");
        EXPECT_EQ(h.client()->getString(QStringLiteral("a")), QStringLiteral("fresh"));
    }
}

// Nothing but a regular file of bounded size is read: a FIFO in its place
// would hold the start for ever, a link to /dev/zero fill the memory.
TEST(RemoteConfigClient, ACacheThatIsNoRegularFileOrOversizedIsSetAsideUnread) {
    const std::function<void(const QString &)> damages[] = {
        [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
        [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
        [](const QString &path) {
            // A well-formed snapshot, only too long: it would load with its value.
            const QByteArray oversized = R"({"values": {"a": "cached"}, "etag": "x", "fetched_at": null,)"
                                         R"( "app_instance_id": "id")" +
                                         QByteArray(qsizetype(RemoteConfigCache::maxFileBytes), ' ') + "}";
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(oversized), oversized.size());
        },
    };
    const char *names[] = {"fifo", "link to /dev/zero", "oversized"};
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(names[i]);
        Harness h;
        damages[i](h.cachePath());
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"a", "fresh"}}, "\"e1\""));

        LogCapture logs;
        auto client = h.client();
        EXPECT_EQ(logs.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
        EXPECT_EQ(client->getString(QStringLiteral("a")), QString());
        const QFileInfo aside(h.cachePath() + QStringLiteral(".corrupt"));
        // exists() follows a link, so isSymLink() also accepts the moved link itself.
        EXPECT_TRUE(aside.exists() || aside.isSymLink());
        runTask(client->fetchAndActivate());
        EXPECT_EQ(h.client()->getString(QStringLiteral("a")), QStringLiteral("fresh"));
    }
}

// A clock set back (or a cache written on another machine) leaves a fetch
// time in the future: that is no recent fetch, and the start fetches.
TEST(RemoteConfigClient, AFetchTimeInTheFutureStillLeadsToAFetch) {
    Harness h;
    h.server.replyQueue("POST", rc_test::kFetchPath,
                        {Harness::entries({{"a", "1"}}, "\"e1\""), Harness::entries({{"a", "2"}}, "\"e2\"")});
    runTask(h.client()->fetchAndActivate());
    ASSERT_EQ(h.server.requestCount(), 1u);

    // The next start runs with the clock a day behind the stored fetch time.
    h.clock->setNow(h.clock->now().addDays(-1));
    auto next = h.client();
    ASSERT_TRUE(next->lastFetchTime().has_value());
    // Confirms that the loaded fetch time really lies after the current time.
    ASSERT_GT(*next->lastFetchTime(), h.clock->now());
    runTask(next->fetchAndActivate());
    EXPECT_EQ(h.server.requestCount(), 2u);
    EXPECT_EQ(next->getString(QStringLiteral("a")), QStringLiteral("2"));
    // The new fetch time replaces the future one with the current time.
    EXPECT_EQ(next->lastFetchTime(), std::optional(h.clock->now()));
}

TEST(RemoteConfigClient, MissingSettingsOrAnUnsafeEndpointFailBeforeSending) {
    Harness h;
    RemoteConfigSettings noKey = h.settings();
    noKey.apiKey.clear();
    RemoteConfigSettings plainRemote = h.settings();
    // Plain http to a host that is not local, which the client must refuse.
    plainRemote.endpoint = QStringLiteral("http://remote-config.example");
    for (const RemoteConfigSettings &settings : {noKey, plainRemote}) {
        // Built directly with these settings rather than through h.client(), but on the harness
        // clock.
        auto client = std::make_shared<RemoteConfigClient>(settings, QStringLiteral("1.0.0"), h.clock);
        EXPECT_THROW(runTask(client->fetchAndActivate()), RemoteConfigError);
    }
    // Neither bad setting let a request reach the server.
    EXPECT_EQ(h.server.requestCount(), 0u);
}

} // namespace
