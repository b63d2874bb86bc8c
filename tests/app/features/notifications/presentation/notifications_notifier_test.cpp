/*
 * Checks the notifications list notifier and the unread-count provider against a fixture server.
 * The server's list route serves two pages, and its count route answers with the shared `count`.
 * The fixture signs in and registers both routes before it listens to the list provider, so the
 * first page is fetched during construction. Tests drive `loadMoreData` and `markAllAsRead` to
 * completion with `runTask`, then read results through `readMarks` and `requestsTo`. Stalled
 * replies let a test hold one request open while another call runs.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "features/notifications/presentation/notifications_notifier.h"
#include "features/notifications/presentation/unread_notifications_count_provider.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;

namespace {

// These are the paths `requestsTo` compares each recorded request path against, whatever the
// method.
constexpr const char *kNotifListPath = "/api/v1/notifications";
constexpr const char *kNotifCountPath = "/api/v1/notifications/unread/count";
constexpr const char *kNotifReadAllPath = "/api/v1/notifications/read-all";

// Two pages of two unread items each; page P holds "pP-1" and "pP-2".
Reply notifPageReply(const Request &request)
{
    // The page number comes from the query and defaults to 1. It is used both in the ids and as
    // current_page, so page=2 gives ids p2-1 and p2-2 with current_page 2.
    const std::string page = request.queryValue("page").value_or("1");
    ordered_json items = ordered_json::array();
    for (int i = 1; i <= 2; ++i)
        items.push_back({{"id", "p" + page + "-" + std::to_string(i)},
                         {"title", "T"},
                         {"body", "B"},
                         {"is_read", false},
                         {"data", nullptr},
                         {"created_at", "2026-12-01T10:00:00Z"}});
    // meta always reports last_page 2 and total 4, whichever page was asked for, so after page 2
    // there is no further page to load.
    const ordered_json body = {{"data", items},
                               {"meta",
                                {{"current_page", std::stoi(page)},
                                 {"last_page", 2},
                                 {"per_page", 2},
                                 {"total", 4}}}};
    return Reply::json(body.dump());
}

class NotificationsNotifierTest : public ::testing::Test {
protected:
    NotificationsNotifierTest()
    {
        // Signing in first gives the count provider a token, so it asks the server instead of
        // settling on zero.
        h.session().signIn(QStringLiteral("tok"));
        server.on("GET", kNotifListPath, &notifPageReply);
        // `count` is read when each request is answered, so assigning it in a test changes only
        // the counts fetched after that.
        server.on("GET", kNotifCountPath, [this](const Request &) {
            return Reply::json(ordered_json{{"data", {{"count", count.load()}}}}.dump());
        });
        // Watched only once the routes answer: the first page goes out at once.
        listWatch = h.container.listen(
            notificationsNotifierProvider,
            [this](const PaginatedState<Notification> *, const PaginatedState<Notification> &next) { listState = next; },
            true);
    }

    // Counts recorded requests to `path` of any method. Tests take it before an action and compare
    // afterwards to see what the action sent.
    std::size_t requestsTo(const char *path) const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    QList<bool> readMarks()
    {
        QList<bool> marks;
        // The page points into the state: the state is kept while the page is read.
        const auto listed = h.container.read(notificationsNotifierProvider);
        // While the list is loading or has failed, this returns an empty list, so callers can
        // compare whole lists of marks.
        if (const auto *page = listed.data.valueOrNull())
            for (const Notification &n : page->data())
                marks.append(n.isRead);
        return marks;
    }
    NotificationsNotifier &notifier() { return h.container.notifier(notificationsNotifierProvider); }
    void loadTwoPages()
    {
        // The constructor's listen fetches the first page; waiting for it means `loadMoreData` has
        // a page to extend. A failed ASSERT here returns only from this helper, and the calling
        // test carries on.
        ASSERT_TRUE(waitUntil([&] { return h.container.read(notificationsNotifierProvider).data.isData(); }));
        runTask(notifier().loadMoreData());
        // Four false marks means both pages, with two unread items each, are now held.
        ASSERT_EQ(readMarks(), (QList<bool>{false, false, false, false}));
    }

    // The first signed-in count read expects 3.
    std::atomic<int> count{3};
    Server server;
    api_test::Harness h{server};
    PaginatedState<Notification> listState;
    // Declared last, so the listener is dropped before the harness and server it listens through.
    state::Subscription listWatch;
};

// Signed out, the count is 0 with no request. Each new token recounts once, a rename under the
// same token does not, and a failed recount keeps the old value beside the error.
TEST_F(NotificationsNotifierTest, TheCountFollowsTheTokenOnly)
{
    // Clearing the session makes the listen below start from the signed-out state.
    h.session().setStateForTest(SessionState{});
    std::optional<qint64> seen;
    const state::Subscription watch = h.container.listen(
        unreadNotificationsCountProvider,
        [&](const state::AsyncValue<qint64> *, const state::AsyncValue<qint64> &next) {
            if (next.valueOrNull()) seen = *next.valueOrNull();
        },
        true);
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(*seen, 0);
    EXPECT_EQ(requestsTo(kNotifCountPath), 0u);

    h.session().signIn(QStringLiteral("tok-a"));
    ASSERT_TRUE(waitUntil([&] { return seen == 3; }));
    EXPECT_EQ(requestsTo(kNotifCountPath), 1u);

    // The same token with another user name: no recount.
    SessionState renamed = h.container.read(sessionNotifierProvider);
    renamed.authData->user.name = QStringLiteral("Grace");
    h.session().setStateForTest(renamed);
    // This is set after the rename, so only the next sign-in can pick up 9. The later total of 2
    // count requests shows the rename sent none.
    count = 9;
    // Another account recounts; the last count stays meanwhile.
    h.session().signIn(QStringLiteral("tok-b"));
    // Read straight after sign-in, before the new reply lands, the previous count of 3 is still
    // there.
    EXPECT_EQ(*h.container.read(unreadNotificationsCountProvider).valueOrNull(), 3);
    ASSERT_TRUE(waitUntil([&] { return seen == 9; }));
    EXPECT_EQ(requestsTo(kNotifCountPath), 2u);

    // A failed recount keeps the earlier count.
    server.reply("GET", kNotifCountPath, Reply::message("down", 500));
    h.session().signIn(QStringLiteral("tok-c"));
    // Waiting for the error and then reading the value shows the provider holds both at once.
    ASSERT_TRUE(waitUntil([&] { return h.container.read(unreadNotificationsCountProvider).hasError(); }));
    EXPECT_EQ(*h.container.read(unreadNotificationsCountProvider).valueOrNull(), 9);
}

TEST_F(NotificationsNotifierTest, MarkAllClearsEveryLoadedItemAndRecounts)
{
    const state::Subscription watch = h.container.listen(
        unreadNotificationsCountProvider, [](const state::AsyncValue<qint64> *, const state::AsyncValue<qint64> &) {},
        true);
    loadTwoPages();
    // The one count request comes from the watch's first read; loading list pages sends none.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kNotifCountPath) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return h.container.read(unreadNotificationsCountProvider).isData(); }));
    // This snapshot lets the end check that marking all refetched no list page.
    const std::size_t listRequests = requestsTo(kNotifListPath);

    server.reply("PUT", kNotifReadAllPath, Reply::message("done"));
    // The recount that follows a successful mark-all should therefore return 0.
    count = 0;
    runTask(notifier().markAllAsRead());
    EXPECT_EQ(readMarks(), (QList<bool>{true, true, true, true}));
    const auto listed = h.container.read(notificationsNotifierProvider);
    const auto *page = listed.data.valueOrNull();
    ASSERT_NE(page, nullptr);
    // Marking all keeps the pagination in place: still page 2 of 4 items, not reset to page 1.
    EXPECT_EQ(page->meta().currentPage, 2);
    EXPECT_EQ(page->meta().total, 4);
    ASSERT_TRUE(waitUntil([&] { return h.container.read(unreadNotificationsCountProvider).valueOrNull() &&
                                       *h.container.read(unreadNotificationsCountProvider).valueOrNull() == 0; }));
    // Exactly one recount follows the successful PUT.
    EXPECT_EQ(requestsTo(kNotifCountPath), 2u);
    EXPECT_EQ(requestsTo(kNotifListPath), listRequests);
}

TEST_F(NotificationsNotifierTest, AFailedMarkAllChangesNothing)
{
    const state::Subscription watch = h.container.listen(
        unreadNotificationsCountProvider, [](const state::AsyncValue<qint64> *, const state::AsyncValue<qint64> &) {},
        true);
    loadTwoPages();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kNotifCountPath) == 1; }));
    // The whole list state is snapshotted and compared by equality after the failed PUT.
    const auto before = h.container.read(notificationsNotifierProvider);
    server.reply("PUT", kNotifReadAllPath, Reply::message("down", 500));
    runTask(notifier().markAllAsRead());
    EXPECT_EQ(h.container.read(notificationsNotifierProvider), before);
    // No recount is asked for after a failure.
    EXPECT_EQ(requestsTo(kNotifCountPath), 1u);
}

// The answer marks what is held when it comes, so a page that landed while
// the request was out is kept (and marked).
TEST_F(NotificationsNotifierTest, APageLandingDuringMarkAllIsKept)
{
    ASSERT_TRUE(waitUntil([&] { return h.container.read(notificationsNotifierProvider).data.isData(); }));
    // The PUT hangs until it is released, so a page can arrive while it is out.
    server.reply("PUT", kNotifReadAllPath, Reply::stalled(R"({"message":"done"})"));
    auto marking = notifier().markAllAsRead();
    // Waiting until the server holds the PUT makes sure it went out before the next page is
    // loaded.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    runTask(notifier().loadMoreData());
    ASSERT_EQ(readMarks().size(), 4);
    server.releaseStalled();
    // The marking task started earlier finishes only here, after its reply is released.
    runTask(std::move(marking));
    EXPECT_EQ(readMarks(), (QList<bool>{true, true, true, true}));
}

TEST_F(NotificationsNotifierTest, MarkAllBeforeTheFirstPageDoesNothing)
{
    // The first build's page is in before the list stalls, so the one
    // stalled request is the rebuilt list's.
    ASSERT_TRUE(waitUntil([&] { return h.container.read(notificationsNotifierProvider).data.isData(); }));
    server.on("GET", kNotifListPath, [](const Request &request) {
        Reply r = notifPageReply(request);
        r.stall = true;
        return r;
    });
    // Invalidating rebuilds the list. Its first-page request now stalls, so the list holds no
    // data.
    h.container.invalidate(notificationsNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    ASSERT_FALSE(h.container.read(notificationsNotifierProvider).data.hasValue());
    // With no page held, marking all sends no PUT.
    runTask(notifier().markAllAsRead());
    EXPECT_EQ(requestsTo(kNotifReadAllPath), 0u);
    server.releaseStalled();
    // Releasing the stall lets the rebuild reach data.
    EXPECT_TRUE(waitUntil([&] { return h.container.read(notificationsNotifierProvider).data.isData(); }));
}

} // namespace
