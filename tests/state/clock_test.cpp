/*
 * Checks both clocks: FakeClock fires due timers only inside advance, with now() set to each
 * deadline, and RealClock fires a single-shot timer through the Qt event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "state/clock.h"

using namespace state;
using namespace std::chrono_literals;

TEST(FakeClock, FiresDueTimersInDeadlineOrderWithTimeSetToEachDeadline) {
    FakeClock clock;
    const auto start = clock.now();
    std::vector<std::pair<char, qint64>> fired;
    // a is single-shot at 300 ms, b repeats every 100 ms, and c is cancelled before any time
    // passes, so it never fires.
    auto a = clock.start(300ms, false, [&] { fired.emplace_back('a', start.msecsTo(clock.now())); });
    auto b = clock.start(100ms, true, [&] { fired.emplace_back('b', start.msecsTo(clock.now())); });
    auto c = clock.start(150ms, false, [&] { fired.emplace_back('c', start.msecsTo(clock.now())); });
    c.cancel();
    // Past 310 ms, b fires at 100, 200 and 300; at the 300 ms tie the expected order is a, then b.
    clock.advance(310ms);
    EXPECT_EQ(fired, (std::vector<std::pair<char, qint64>>{{'b', 100}, {'b', 200}, {'a', 300}, {'b', 300}}));
    EXPECT_EQ(start.msecsTo(clock.now()), 310);
    // Four entries after a further second show b stopped once its handle was replaced.
    b = ClockTimer(); // destroying the handle stops the repeating timer
    clock.advance(1s);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(RealClock, SingleShotFiresOnceOnTheEventLoop) {
    RealClock clock;
    int fired = 0;
    auto timer = clock.start(5ms, false, [&] { ++fired; });
    QElapsedTimer elapsed;
    elapsed.start();
    while (fired == 0 && elapsed.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.active());
}
