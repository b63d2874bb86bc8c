/*
 * Drives QuizTimer against fake clocks to pin down its countdown. The seconds left come from the
 * clock's wall time and from the quiz's start and length. The due callback runs once when the
 * count crosses five seconds, and at zero the timer stops and leaves no active timers.
 * JumpingClock lets wall time run ahead of the timers, and LateClock delays each timer firing, so
 * the tests check that the shown count follows wall time rather than the number of ticks. Tests
 * advance `timers` directly, while the QuizTimer only sees the wrapping clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "features/courses/presentation/quiz/quiz_timer.h"
#include "state/clock.h"

using namespace std::chrono_literals;

namespace {

// The fake clock's timers, with a wall time that can jump ahead of them, as
// after a sleep or a tick that came late.
class JumpingClock final : public state::Clock {
public:
    // Wall time is the timers' fake time plus `jumped`, so raising `jumped` moves now() without
    // firing any timer.
    QDateTime now() const override { return timers.now().addMSecs(jumped.count()); }
    state::ClockTimer start(std::chrono::milliseconds interval, bool repeating,
                            std::function<void()> onTimeout) override {
        // Timers run on the fake clock unchanged; only now() sees the jump.
        return timers.start(interval, repeating, std::move(onTimeout));
    }

    state::FakeClock timers;
    std::chrono::milliseconds jumped{0};
};

// The fake clock's time, with timers that fire `lateness` after their due
// time, as a busy event loop delivers them.
class LateClock final : public state::Clock {
public:
    QDateTime now() const override { return timers.now(); }
    state::ClockTimer start(std::chrono::milliseconds interval, bool repeating,
                            std::function<void()> onTimeout) override {
        // Lateness is added when a timer is started, so a change to `lateness` reaches only timers
        // started after it.
        return timers.start(interval + lateness, repeating, std::move(onTimeout));
    }

    state::FakeClock timers;
    std::chrono::milliseconds lateness{0};
};

class QuizTimerTest : public ::testing::Test {
protected:
    // A quiz of `minutes` that opened so that `left` seconds remain now.
    std::unique_ptr<QuizTimer> openWith(std::chrono::seconds left, qint64 minutes = 1) {
        // Back-dates the start: for 6 s left in a 1-minute quiz, start is now minus 54 s, leaving
        // 60 - 54 = 6 s.
        const QDateTime start = clock->now().addSecs(left.count() - minutes * 60);
        // Every call of the due callback is counted in `due`, which the tests compare against one.
        return std::make_unique<QuizTimer>(clock, minutes, start, [this] { ++due; });
    }

    std::shared_ptr<JumpingClock> clock = std::make_shared<JumpingClock>();
    int due = 0;
};

TEST_F(QuizTimerTest, SixSecondsLeftSubmitsOnceAtFiveAndStopsAtZero) {
    auto timer = openWith(6s);
    EXPECT_EQ(timer->state().formatted(), "00:06");
    clock->timers.advance(1s);
    EXPECT_EQ(timer->state().formatted(), "00:05");
    // Reaching five seconds left is the mark that calls the due callback.
    EXPECT_EQ(due, 1);
    clock->timers.advance(10s);
    EXPECT_EQ(due, 1);
    EXPECT_EQ(timer->state().remainingSeconds, 0);
    EXPECT_FALSE(timer->running());
    // At zero the timer stops running and also releases its clock timer.
    EXPECT_EQ(clock->timers.activeTimers(), 0);
}

TEST_F(QuizTimerTest, OpenedAtTheMarkOrUnderItNeverSubmits) {
    for (const auto left : {5s, 2s}) {
        SCOPED_TRACE(left.count());
        // `due` belongs to the fixture, so it is reset for each opening.
        due = 0;
        auto timer = openWith(left);
        clock->timers.advance(10s);
        EXPECT_EQ(due, 0);
        EXPECT_EQ(timer->state().formatted(), "00:00");
        EXPECT_FALSE(timer->running());
    }
}

TEST_F(QuizTimerTest, ShowsMinutesWithoutHoursAndTurnsRedAtThirtySeconds) {
    struct Case {
        qint64 minutes;
        std::optional<qint64> startSecondsAgo;  // none: no start date
        const char *shown;
        bool urgent;
        bool runs;
    } cases[] = {
        {125, std::nullopt, "125:00", false, true},
        {90, std::nullopt, "90:00", false, true},
        {0, std::nullopt, "00:00", true, false},
        {1, 29, "00:31", false, true},
        {1, 30, "00:30", true, true},
        {2, 55, "01:05", false, true},
        {30, 31 * 60, "00:00", true, false},  // closed a minute ago
    };
    // Worked cases: 29 s into a 1-minute quiz leaves 31 s, not yet urgent. 30 s in leaves 30 s and
    // turns urgent. 55 s into 2 minutes leaves 65 s, shown as 01:05. 31 minutes into a 30-minute
    // quiz is past the end, so it shows 00:00 and does not run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        std::optional<QDateTime> start;
        if (c.startSecondsAgo) start = clock->now().addSecs(-*c.startSecondsAgo);
        QuizTimer timer(clock, c.minutes, start, [this] { ++due; });
        EXPECT_EQ(timer.state().formatted(), c.shown);
        EXPECT_EQ(timer.state().isUrgent(), c.urgent);
        EXPECT_EQ(timer.running(), c.runs);
    }
    // Constructing a timer, even one already at zero, calls the due callback in none of the cases.
    EXPECT_EQ(due, 0);
}

TEST_F(QuizTimerTest, WithoutAStartDateTheDurationRunsFromOpening) {
    std::optional<QuizTimerState> shown;
    // The fifth argument receives each state the timer publishes. With no start date, the 2
    // minutes count from construction, so 3 s later it holds 117 s, shown as 01:57.
    QuizTimer timer(clock, 2, std::nullopt, [this] { ++due; }, [&](const QuizTimerState &s) { shown = s; });
    clock->timers.advance(3s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->formatted(), "01:57");
    EXPECT_EQ(timer.state(), *shown);
}

TEST_F(QuizTimerTest, AJumpedClockShowsTheTimeLeftAndStillSubmitsOnce) {
    auto timer = openWith(120s, 2);
    clock->timers.advance(1s);
    EXPECT_EQ(timer->state().remainingSeconds, 119);

    // A sleep of 100 s: the next tick shows what is really left, not 118.
    clock->jumped = 100s;
    clock->timers.advance(1s);
    // Elapsed wall time is 1 + 1 + 100 = 102 s, so 120 - 102 = 18 s remain.
    EXPECT_EQ(timer->state().remainingSeconds, 18);
    EXPECT_EQ(due, 0);

    // Jumping over the mark still submits, once.
    clock->jumped += 15s;
    clock->timers.advance(1s);
    // Elapsed time is now 118 s, so the count goes from 18 to 2 without ever showing 5, yet the
    // due callback still fires.
    EXPECT_EQ(timer->state().remainingSeconds, 2);
    EXPECT_EQ(due, 1);
    clock->timers.advance(5s);
    EXPECT_EQ(due, 1);
    EXPECT_FALSE(timer->running());
}

TEST(QuizTimerTicks, LateTicksNeitherSkipNorRepeatASecond) {
    // Each late by 0 to 40 ms: one tick truncated a millisecond late shows
    // 58 right after 60.
    for (const std::vector<int> &pattern : {std::vector<int>{1}, std::vector<int>{0, 1, 3, 40, 1, 999}}) {
        SCOPED_TRACE(pattern.size());
        auto clock = std::make_shared<LateClock>();
        std::vector<qint64> shown;
        int due = 0;
        QuizTimer timer(clock, 1, std::nullopt, [&] { ++due; },
                        [&](const QuizTimerState &s) { shown.push_back(s.remainingSeconds); });
        EXPECT_EQ(timer.state().formatted(), "01:00");
        for (int step = 0; step < 700; ++step) {
            // Lateness cycles through the pattern by step; the % 999 turns 999 into 0, so every
            // delay stays within 0 to 40 ms.
            clock->lateness = std::chrono::milliseconds(pattern[std::size_t(step) % pattern.size()] % 999);
            // 700 steps of 100 ms make 70 s of fake time, ten seconds beyond the quiz's minute.
            clock->timers.advance(100ms);
        }
        std::vector<qint64> expected;
        for (qint64 s = 59; s >= 0; --s)
            expected.push_back(s);
        // Each second from 59 down to 0 must be published exactly once and in order: no gap from
        // truncation and no repeat from a late tick.
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(due, 1);
        EXPECT_FALSE(timer.running());
    }
}

} // namespace
