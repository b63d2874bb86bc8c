/*
 * Checks how the wishlist list notifier and the removal notifier work together through the harness
 * container. A removal makes the list reload from page 1, but only while something listens to the
 * list. The constructor signs in and registers one page holding a single favourite. The helpers
 * filter the server log to list requests, keep the list watched through a subscription, wait until
 * its data is shown, and reach the removal notifier.
 */
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "features/wishlist/presentation/remove_course_from_wishlist_notifier.h"
#include "features/wishlist/presentation/wishlist_notifier.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;

namespace {

class WishlistNotifiersTest : public ::testing::Test {
protected:
    WishlistNotifiersTest()
    {
        h.session().signIn(QStringLiteral("tok"));
        json favourite = course_test::courseJson("calculus-1", "Calculus I");
        favourite["is_favorite"] = true;
        server.reply("GET", "/api/v1/favorites", Reply::json(course_test::pageJson(json::array({favourite})).dump()));
    }

    // Only GETs to the favourites path count, so the toggle POSTs are left out.
    std::vector<norvelanta::fixture::Request> listRequests() const
    {
        std::vector<norvelanta::fixture::Request> list;
        for (const auto &request : server.requests())
            if (request.path == "/api/v1/favorites")
                list.push_back(request);
        return list;
    }
    // The listener does nothing. The returned Subscription is what keeps the list watched, and the
    // tests hold it for as long as a reload should happen.
    state::Subscription watchList()
    {
        return h.container.listen(wishlistNotifierProvider,
                                  [](const WishlistNotifier::State *, const WishlistNotifier::State &) {});
    }
    bool listShown()
    {
        return waitUntil([&] { return h.container.read(wishlistNotifierProvider).data.isData(); });
    }
    RemoveCourseFromWishlistNotifier &removal()
    {
        return h.container.notifier(removeCourseFromWishlistNotifierProvider);
    }

    Server server;
    api_test::Harness h{server};
};

// The list starts over from page 1 after a removal, whether it worked or
// not (without a connection the course stays on it).
TEST_F(WishlistNotifiersTest, ARemovalReloadsTheFirstPageWhetherItWorkedOrNot)
{
    const state::Subscription list = watchList();
    // The removal notifier is watched as well, so its loading, data and error states can be read
    // between steps.
    const state::Subscription removalWatch = h.container.listen(
        removeCourseFromWishlistNotifierProvider,
        [](const RemoveCourseFromWishlistNotifier::Value *, const RemoveCourseFromWishlistNotifier::Value &) {});
    ASSERT_TRUE(listShown());
    ASSERT_EQ(listRequests().size(), 1u);

    server.reply("POST", "/api/v1/favorites/toggle",
                 Reply::json(json{{"success", true}, {"data", course_test::courseJson("calculus-1")}}.dump()));
    auto pending = removal().removeCourseFromWishlist(QStringLiteral("calculus-1"));
    // The state reads as loading right after the call, before the task is run.
    EXPECT_TRUE(h.container.read(removeCourseFromWishlistNotifierProvider).isLoading());
    runTask(std::move(pending));
    EXPECT_TRUE(h.container.read(removeCourseFromWishlistNotifierProvider).isData());
    ASSERT_TRUE(listShown());
    ASSERT_EQ(listRequests().size(), 2u);
    EXPECT_EQ(listRequests().back().query, "page=1");
    const auto toggle = server.requests();
    // The second request overall is the toggle, sent after the first list GET. Its body carries
    // only the course slug.
    EXPECT_EQ(json::parse(toggle[1].body), (json{{"course_slug", "calculus-1"}}));

    server.reply("POST", "/api/v1/favorites/toggle", Reply::dropped());
    runTask(removal().removeCourseFromWishlist(QStringLiteral("calculus-1")));
    const auto failed = h.container.read(removeCourseFromWishlistNotifierProvider);
    ASSERT_TRUE(failed.hasError());
    // A dropped toggle surfaces as an ErrorHandler with code -6. The list still reloads page 1,
    // and that page still holds the one favourite the server serves.
    EXPECT_EQ(failed.errorAs<ErrorHandler>()->failure().code, -6);
    ASSERT_TRUE(listShown());
    ASSERT_EQ(listRequests().size(), 3u);
    EXPECT_EQ(listRequests().back().query, "page=1");
    EXPECT_EQ(h.container.read(wishlistNotifierProvider).data.value().size(), 1);
}

TEST_F(WishlistNotifiersTest, AnInvalidationWhileNothingWatchesSendsNothing)
{
    // Invalidating the list while no one subscribes sends nothing, and neither does the removal
    // that follows.
    h.container.invalidate(wishlistNotifierProvider);
    server.reply("POST", "/api/v1/favorites/toggle",
                 Reply::json(json{{"success", true}, {"data", course_test::courseJson("calculus-1")}}.dump()));
    const state::Subscription removalWatch = h.container.listen(
        removeCourseFromWishlistNotifierProvider,
        [](const RemoveCourseFromWishlistNotifier::Value *, const RemoveCourseFromWishlistNotifier::Value &) {});
    runTask(removal().removeCourseFromWishlist(QStringLiteral("calculus-1")));
    EXPECT_TRUE(listRequests().empty());

    // Watched later, it loads page 1.
    const state::Subscription list = watchList();
    ASSERT_TRUE(listShown());
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests().front().query, "page=1");
}

} // namespace
