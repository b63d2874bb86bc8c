#pragma once

#include <memory>

#include <QAnimationDriver>
#include <QDateTime>

#include "state/clock.h"

namespace state {

// Runs every Qt animation of the thread that makes it (QPropertyAnimation,
// QVariantAnimation and the like) on `clock` for as long as it lives, so a
// test or the gallery drives them with a FakeClock: advancing the clock
// advances them, and nothing moves on its own.
class ClockAnimationDriver final : public QAnimationDriver {
    Q_OBJECT

public:
    explicit ClockAnimationDriver(std::shared_ptr<Clock> clock);
    ~ClockAnimationDriver() override;

    // Qt takes a started animation in only two turns of the event loop later
    // (it queues the animation, then its timer): runs those turns, so that
    // advancing the clock next moves what was started.
    static void takeInStartedAnimations();

    qint64 elapsed() const override;

protected:
    void start() override;
    void stop() override;

private:
    std::shared_ptr<Clock> m_clock;
    QDateTime m_startedAt;
    ClockTimer m_frames;
};

} // namespace state
