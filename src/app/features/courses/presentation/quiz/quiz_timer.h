#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include "state/clock.h"

struct QuizTimerState {
    qint64 remainingSeconds = 0;  // never negative

    // Whole minutes (at least two digits, no hour part) ":" seconds.
    QString formatted() const;
    // The last 30 seconds are shown in red.
    bool isUrgent() const { return remainingSeconds <= 30; }
    bool operator==(const QuizTimerState &) const = default;
};

// The countdown of an open quiz on the injected clock. The shown second is
// the time left to the end instant rounded up, and each tick is set for the
// moment that second runs out, so a tick a little late or early neither
// skips a second nor shows one twice, and a machine that slept never shows
// more time than there is. `onDue` runs once,
// on the first tick at which the time falls from above the automatic
// submission mark to it or below; a quiz opened at the mark or under it is
// never submitted by the timer.
class QuizTimer {
public:
    static constexpr qint64 autoSubmitAt = 5;

    // Without a start date the quiz lasts `durationMinutes` from now; with
    // one it ends `durationMinutes` after it.
    QuizTimer(std::shared_ptr<state::Clock> clock, qint64 durationMinutes, const std::optional<QDateTime> &startDate,
              std::function<void()> onDue, std::function<void(const QuizTimerState &)> onChange = {});

    const QuizTimerState &state() const { return m_state; }
    bool running() const { return m_timer.active(); }
    bool dueFired() const { return m_dueFired; }

private:
    qint64 secondsLeft() const;
    void scheduleTick();
    void tick();

    std::shared_ptr<state::Clock> m_clock;
    QDateTime m_end;
    std::function<void()> m_onDue;
    std::function<void(const QuizTimerState &)> m_onChange;
    QuizTimerState m_state;
    bool m_dueFired = false;
    state::ClockTimer m_timer;
};
