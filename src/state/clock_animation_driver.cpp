/*
 * Feeds Qt's animations from a Clock: while running, a repeating 16 ms clock timer calls
 * advance(), and elapsed() counts clock time since start().
 */
#include "state/clock_animation_driver.h"

#include <chrono>

#include <QCoreApplication>

namespace state {

namespace {
// About one frame of a 60 Hz screen, as Qt's own driver ticks.
constexpr std::chrono::milliseconds kFrame{16};
} // namespace

ClockAnimationDriver::ClockAnimationDriver(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {
    install();
}

ClockAnimationDriver::~ClockAnimationDriver() {
    uninstall();
}

void ClockAnimationDriver::takeInStartedAnimations() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

qint64 ClockAnimationDriver::elapsed() const {
    // Zero while stopped; otherwise clock milliseconds since start().
    return isRunning() ? m_startedAt.msecsTo(m_clock->now()) : 0;
}

void ClockAnimationDriver::start() {
    m_startedAt = m_clock->now();
    m_frames = m_clock->start(kFrame, true, [this] { advance(); });
    QAnimationDriver::start();
}

void ClockAnimationDriver::stop() {
    // Dropping the frame timer first means no advance() comes after Qt's stop.
    m_frames.cancel();
    QAnimationDriver::stop();
}

} // namespace state
