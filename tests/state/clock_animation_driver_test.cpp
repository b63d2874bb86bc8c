/*
 * Checks that ClockAnimationDriver makes Qt animations follow a FakeClock rather than wall time.
 * Each test builds a driver on a fresh clock, starts a QVariantAnimation and moves it only by
 * advancing the clock, checking current time, value, state and the finished signal.
 */
#include "state/clock_animation_driver.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using state::ClockAnimationDriver;
using state::FakeClock;

TEST(ClockAnimationDriver, AnimationsMoveOnlyWithTheClockAndEndOnTheirEndValue) {
    auto clock = std::make_shared<FakeClock>();
    ClockAnimationDriver driver(clock);
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(100.0);
    animation.setDuration(300);
    animation.setEasingCurve(QEasingCurve::InOutCubic);
    bool finished = false;
    QObject::connect(&animation, &QVariantAnimation::finished, [&] { finished = true; });
    animation.start();
    // Called after start() and before the clock moves; the value must still equal the start value.
    ClockAnimationDriver::takeInStartedAnimations();
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 0.0);

    clock->advance(150ms);
    // 144 is 9 × 16, the largest multiple of 16 below 150.
    EXPECT_EQ(animation.currentTime(), 144) << "the last frame before the clock's time";
    // The expected value applies the same InOutCubic curve at progress 144 / 300 = 0.48 and scales
    // it to the 0..100 range.
    EXPECT_NEAR(animation.currentValue().toDouble(),
                100.0 * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(144.0 / 300.0), 1e-9);
    EXPECT_FALSE(finished);

    // 350 ms in total passes the 300 ms duration, so the animation stops and lands exactly on its
    // end value.
    clock->advance(200ms);
    EXPECT_TRUE(finished);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 100.0);
}

TEST(ClockAnimationDriver, WithoutTheClockNothingMoves) {
    auto clock = std::make_shared<FakeClock>();
    ClockAnimationDriver driver(clock);
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(10);
    animation.start();
    // Twenty event-loop turns without a clock change must leave the animation at time 0.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation.currentTime(), 0);
    // One 16 ms step passes the 10 ms duration and stops it, here without a
    // takeInStartedAnimations call.
    clock->advance(16ms);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
}

} // namespace
