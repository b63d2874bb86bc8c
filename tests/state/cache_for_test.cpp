/*
 * Checks that cacheFor holds an auto-disposed family member for 10 s after its last listener
 * leaves, with time driven by a FakeTime override. A kept-alive detailsLog counts builds across
 * members, so any rebuild would show up as a higher number.
 */
#include <gtest/gtest.h>

#include "state_test_support.h"

using namespace state;
using namespace std::chrono_literals;

namespace {

struct Details {
    int builds = 0;
};
// KeepAlive so the build count outlives each family member's disposal.
const Provider<std::shared_ptr<Details>> detailsLog([](Ref) { return std::make_shared<Details>(); },
                                                     Disposal::KeepAlive);

// The value is the running build count, so a listener seeing 1 proves no second build happened.
const ProviderFamily<QString, int> detailsProvider([](Ref ref, const QString &) {
    cacheFor(ref, 10s);
    return ++ref.read(detailsLog)->builds;
});

} // namespace

TEST(CacheFor, KeepsTheStateForItsTimeAndNoLonger) {
    state_test::FakeTime time;
    Container c({time.override()});
    const auto details = detailsProvider(QStringLiteral("algebra-101"));
    {
        auto screen = c.listen(details, [](auto, auto &) {});
    }
    // 9999 ms is 1 ms short of the 10 s; flushDisposals runs pending disposals at once instead of
    // on the event loop.
    time.clock->advance(9999ms);
    c.flushDisposals();
    EXPECT_TRUE(c.exists(details));

    // The extra 1 ms reaches exactly 10 000 ms, and the member goes.
    time.clock->advance(1ms);
    c.flushDisposals();
    EXPECT_FALSE(c.exists(details));
}

TEST(CacheFor, ListenerComingBackInTimeFindsTheKeptStateAndRestartsTheWait) {
    state_test::FakeTime time;
    Container c({time.override()});
    const auto details = detailsProvider(QStringLiteral("physics"));
    {
        auto screen = c.listen(details, [](auto, auto &) {});
    }
    time.clock->advance(5s);
    {
        int seen = 0;
        // The third argument fires the listener at once with the current value.
        auto reopened = c.listen(details, [&](auto, const int &v) { seen = v; }, true);
        EXPECT_EQ(seen, 1); // no second build
        time.clock->advance(20s); // listened to all along: stays
        c.flushDisposals();
        EXPECT_TRUE(c.exists(details));
    }
    // The wait restarts when the reopened listener closes: 9 s later the member is still there,
    // after the tenth second it is gone.
    time.clock->advance(9s);
    c.flushDisposals();
    EXPECT_TRUE(c.exists(details));
    time.clock->advance(1s);
    c.flushDisposals();
    EXPECT_FALSE(c.exists(details));
    // No timer stays running once the member is disposed.
    EXPECT_EQ(time.clock->activeTimers(), 0);
}
