/*
 * Counts down to a fixed end instant on the injected clock and shows the time left rounded up to
 * whole seconds. Each tick is armed for the moment the shown second drops and is rearmed from the
 * clock, not by adding a period. A tick updates the state, reports a change through onChange, and
 * calls onDue once when the count crosses autoSubmitAt.
 */
#include "features/courses/presentation/quiz/quiz_timer.h"

#include <chrono>

QString QuizTimerState::formatted() const
{
    return QStringLiteral("%1:%2")
        .arg(remainingSeconds / 60, 2, 10, QLatin1Char('0'))
        .arg(remainingSeconds % 60, 2, 10, QLatin1Char('0'));
}

QuizTimer::QuizTimer(std::shared_ptr<state::Clock> clock, qint64 durationMinutes,
                     const std::optional<QDateTime> &startDate, std::function<void()> onDue,
                     std::function<void(const QuizTimerState &)> onChange)
    : m_clock(std::move(clock)), m_onDue(std::move(onDue)), m_onChange(std::move(onChange))
{
    const qint64 durationSeconds = durationMinutes * 60;
    m_end = (startDate ? *startDate : m_clock->now()).addSecs(durationSeconds);
    m_state.remainingSeconds = secondsLeft();
    scheduleTick();
}

qint64 QuizTimer::secondsLeft() const
{
    // Whole seconds, rounded up: "00:01" until the end itself.
    const qint64 left = m_clock->now().msecsTo(m_end);
    return left > 0 ? (left + 999) / 1000 : 0;
}

void QuizTimer::scheduleTick()
{
    const qint64 left = m_clock->now().msecsTo(m_end);
    if (left <= 0) {
        m_timer.cancel();
        return;
    }
    // Until the shown second runs out: 1 to 1000 ms.
    const qint64 untilNext = left - ((left + 999) / 1000 - 1) * 1000;
    m_timer = m_clock->start(std::chrono::milliseconds(untilNext), false, [this] { tick(); });
}

void QuizTimer::tick()
{
    const qint64 before = m_state.remainingSeconds;
    m_state.remainingSeconds = secondsLeft();
    scheduleTick();
    // `before` is the last shown value, so a jump from 7 to 3 after a late tick still fires. A
    // quiz that opens at 5 never fires.
    const bool due = !m_dueFired && before > autoSubmitAt && m_state.remainingSeconds <= autoSubmitAt;
    if (due)
        m_dueFired = true;
    if (m_onChange && m_state.remainingSeconds != before)
        m_onChange(m_state);
    if (due && m_onDue)
        m_onDue();
}
