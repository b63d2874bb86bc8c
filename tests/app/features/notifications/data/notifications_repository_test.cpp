/*
 * Checks the notifications repository against a local fixture server that answers with canned
 * replies. notifJson builds one notification and notifPage wraps it in a single-item page with
 * pagination data; each case edits that item before the server is told to return it. The harness
 * signs in first, so the repository runs with a session. The cases show which shapes parse, which
 * fail with code -7, how the unread count is read, and that an error status comes back as its own
 * code.
 */
#include <gtest/gtest.h>

#include "features/notifications/data/notifications_repository.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

ordered_json notifJson(const char *id = "n-1")
{
    return {{"id", id},
            {"title", "Title"},
            {"body", "Body"},
            {"is_read", false},
            {"data", {{"id", 5}, {"type", "course"}, {"slug", "calculus-1"}}},
            {"created_at", "2026-12-01T10:00:00.000000Z"}};
}

std::string notifPage(const ordered_json &item)
{
    const ordered_json page = {
        {"data", ordered_json::array({item})},
        {"meta", {{"current_page", 1}, {"from", 1}, {"last_page", 1}, {"per_page", 10}, {"to", 1}, {"total", 1}}}};
    return page.dump();
}

class NotificationsRepositoryTest : public ::testing::Test {
protected:
    NotificationsRepositoryTest() { h.session().signIn(QStringLiteral("tok")); }
    std::shared_ptr<NotificationsRepository> repository() { return h.container.read(notificationsRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
};

TEST_F(NotificationsRepositoryTest, ReadsAPageOfNotifications)
{
    struct Case {
        const char *name;
        std::function<void(ordered_json &)> edit;
        // With readable left true, nullopt means the item parses with no data at all, as for
        // missing or null data.
        std::optional<NotificationData> data;  // nullopt with readable=false: fails
        bool readable = true;
    };
    const Case cases[] = {
        {"a course with its slug", [](ordered_json &) {},
         NotificationData{QStringLiteral("calculus-1"), NotificationType::course}},
        {"an unknown type", [](ordered_json &n) { n["data"]["type"] = "live_session"; },
         NotificationData{QStringLiteral("calculus-1"), NotificationType::unknown}},
        {"a null slug", [](ordered_json &n) { n["data"]["slug"] = nullptr; },
         NotificationData{std::nullopt, NotificationType::course}},
        {"no data", [](ordered_json &n) { n.erase("data"); }, std::nullopt},
        {"null data", [](ordered_json &n) { n["data"] = nullptr; }, std::nullopt},
        {"a numeric id", [](ordered_json &n) { n["id"] = 12; }, std::nullopt, false},
        {"data without a type", [](ordered_json &n) { n["data"].erase("type"); }, std::nullopt, false},
        {"a null type", [](ordered_json &n) { n["data"]["type"] = nullptr; }, std::nullopt, false},
        {"is_read as text", [](ordered_json &n) { n["is_read"] = "no"; }, std::nullopt, false},
        {"no created_at", [](ordered_json &n) { n.erase("created_at"); }, std::nullopt, false},
        {"data as a list", [](ordered_json &n) { n["data"] = ordered_json::array(); }, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ordered_json item = notifJson();
        c.edit(item);
        // Each case replaces the reply, so the next request returns the item just edited.
        server.reply("GET", "/api/v1/notifications", Reply::json(notifPage(item)));
        if (!c.readable) {
            // A shape the repository cannot read fails with code -7 rather than returning a
            // partial item.
            EXPECT_EQ(api_test::failureOf(repository()->getNotifications({1})).code, -7);
            continue;
        }
        const auto page = runTask(repository()->getNotifications({3}));
        ASSERT_EQ(page.size(), 1);
        EXPECT_EQ(page[0].id, QStringLiteral("n-1"));
        EXPECT_EQ(page[0].title, QStringLiteral("Title"));
        EXPECT_FALSE(page[0].isRead);
        EXPECT_EQ(page[0].data, c.data);
        // The time is compared in UTC, so the server's "Z" suffix and microsecond fraction must
        // parse to exactly 10:00.
        EXPECT_EQ(page[0].createdAt.toUTC(), QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
        // The query proves the page number asked for, 3, is sent as "page=3".
        EXPECT_EQ(server.lastRequest()->query, "page=3");
    }
}

TEST_F(NotificationsRepositoryTest, CountsAndMarksAllAsRead)
{
    // The count may come as a float under "data": 3.0 gives 3 and 7.9 gives 7, cut toward zero.
    const std::pair<const char *, qint64> counts[] = {{R"({"data":{"count":3.0}})", 3}, {R"({"data":{"count":7.9}})", 7}};
    for (const auto &[body, expected] : counts) {
        server.reply("GET", "/api/v1/notifications/unread/count", Reply::json(body));
        EXPECT_EQ(runTask(repository()->getUnreadNotificationsCount()), expected);
    }
    // A count not nested under "data" cannot be read and fails with code -7.
    server.reply("GET", "/api/v1/notifications/unread/count", Reply::json(R"({"count":3})"));
    EXPECT_EQ(api_test::failureOf(repository()->getUnreadNotificationsCount()).code, -7);

    // The reply body of read-all is ignored, so even non-JSON text completes, and the request is
    // sent with an empty body.
    server.reply("PUT", "/api/v1/notifications/read-all", Reply::text("not json at all"));
    runTask(repository()->markAllAsRead());
    const auto put = server.lastRequest();
    ASSERT_TRUE(put.has_value());
    EXPECT_EQ(put->method, "PUT");
    EXPECT_EQ(put->path, "/api/v1/notifications/read-all");
    EXPECT_TRUE(put->body.empty());

    server.reply("PUT", "/api/v1/notifications/read-all", Reply::message("Server error", 500));
    // An error status is reported with the status itself, 500, as the failure code.
    EXPECT_EQ(api_test::failureOf(repository()->markAllAsRead()).code, 500);
}

} // namespace
