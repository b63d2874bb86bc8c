/*
 * Tests the home section notifiers against a fixture server, reached through a harness container.
 * Each test scripts the server's replies and listens to a provider so its holder stays alive. It
 * then waits until the state settles and checks the request count and the loading, error or value
 * state.
 */
#include <gtest/gtest.h>

#include "features/home/presentation/home_layouts_notifier.h"
#include "features/home/presentation/home_section_notifiers.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// Settled means no longer loading, so either a value or an error is in; it serves as the wait
// condition.
template <class V> bool settled(const V &value) { return !value.isLoading(); }

class HomeSectionNotifiersTest : public ::testing::Test {
protected:
    Server server;
    // Members are built in declaration order, so the server exists before the harness that is
    // built on it.
    api_test::Harness h{server};
};

// Equal ids in one family share a holder and its one request; the same id in
// two families is two holders and two requests.
TEST_F(HomeSectionNotifiersTest, EqualIdsShareOneRequestOnlyWithinAFamily)
{
    server.reply("GET", "/api/v1/home/section-data/3", Reply::json(R"({"data":[{"image":"https://cdn.example/b.png"}]})"));
    auto first = h.container.listen(home::multiBannersNotifierProvider(3), [](const auto *, const auto &) {}, false);
    // A second listener on the same family and the same id 3, which should attach to the holder
    // the first one made.
    auto second = h.container.listen(home::multiBannersNotifierProvider(3), [](const auto *, const auto &) {}, false);
    ASSERT_TRUE(waitUntil([&] { return settled(h.container.read(home::multiBannersNotifierProvider(3))); }));
    // Two listeners and repeated reads still make a single request.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(h.container.read(home::multiBannersNotifierProvider(3)).valueOrNull()->size(), 1);

    // The courses reader refuses the banner answer, and only the courses
    // holder shows that.
    auto courses = h.container.listen(home::coursesNotifierProvider(3), [](const auto *, const auto &) {}, false);
    ASSERT_TRUE(waitUntil([&] { return settled(h.container.read(home::coursesNotifierProvider(3))); }));
    // The courses family with id 3 is its own holder, so it asks again and gets the same banner
    // reply the server holds for that path.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(h.container.read(home::coursesNotifierProvider(3)).hasError());
    EXPECT_TRUE(h.container.read(home::multiBannersNotifierProvider(3)).hasValue());
}

// A retry keeps the error until its answer replaces it; invalidating goes
// back to loading with a new request.
TEST_F(HomeSectionNotifiersTest, RetryKeepsTheErrorAndInvalidateReloads)
{
    // This second queued reply is delayed 100 ms so the state can be read while the retry is still
    // waiting.
    Reply slow = Reply::json(R"({"data":[{"id":1,"type":"banners","name":"A"}]})");
    slow.delay = std::chrono::milliseconds(100);
    // Replies come in queue order: the first ends in the unknown failure checked below, the slow
    // one holds one section, and the last holds an empty list.
    server.replyQueue("GET", "/api/v1/home/sections",
                      {Reply::json(R"({"data":[{"id":1,"type":"stories","name":"A"}]})"), slow, Reply::json(R"({"data":[]})")});
    auto watch = h.container.listen(homeLayoutsNotifierProvider, [](const auto *, const auto &) {}, false);
    ASSERT_TRUE(waitUntil([&] { return h.container.read(homeLayoutsNotifierProvider).hasError(); }));
    EXPECT_EQ(errorMessage(h.container.read(homeLayoutsNotifierProvider).error()), Failures::unknown().message);

    // The returned task is kept in a variable, and straight after the call the state is still the
    // earlier error, not loading.
    auto retry = h.container.notifier(homeLayoutsNotifierProvider).getHomeLayouts();
    EXPECT_TRUE(h.container.read(homeLayoutsNotifierProvider).hasError());
    EXPECT_FALSE(h.container.read(homeLayoutsNotifierProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return h.container.read(homeLayoutsNotifierProvider).hasValue(); }));
    EXPECT_EQ(h.container.read(homeLayoutsNotifierProvider).valueOrNull()->size(), 1);

    // Invalidating drops the value at once and starts the third request, which takes the empty
    // reply.
    h.container.invalidate(homeLayoutsNotifierProvider);
    EXPECT_TRUE(h.container.read(homeLayoutsNotifierProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return settled(h.container.read(homeLayoutsNotifierProvider)); }));
    EXPECT_TRUE(h.container.read(homeLayoutsNotifierProvider).valueOrNull()->isEmpty());
    EXPECT_EQ(server.requestCount(), 3u);
}

} // namespace
