/*
 * Counts down to an end instant on the injected clock, using ticks started at one-second
 * intervals. Each tick recomputes the truncated whole seconds left, cancels the timer at zero, and
 * reports changes through onChange. It calls onDue once when the count crosses autoSubmitAt.
 */
#include "features/courses/presentation/quiz_timer.h"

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
    // A quiz already over starts no timer, so running() is false at once.
    if (m_state.remainingSeconds > 0)
        m_timer = m_clock->start(std::chrono::seconds(1), true, [this] { tick(); });
}

qint64 QuizTimer::secondsLeft() const
{
    // Whole seconds, truncated toward zero.
    const qint64 left = m_clock->now().msecsTo(m_end) / 1000;
    return left > 0 ? left : 0;
}

void QuizTimer::tick()
{
    const qint64 before = m_state.remainingSeconds;
    m_state.remainingSeconds = secondsLeft();
    if (m_state.remainingSeconds <= 0)
        m_timer.cancel();
    // For example, a count going from 6 to 5 fires. A quiz opened at 5 or below never fires.
    const bool due = !m_dueFired && before > autoSubmitAt && m_state.remainingSeconds <= autoSubmitAt;
    if (due)
        m_dueFired = true;
    if (m_onChange && m_state.remainingSeconds != before)
        m_onChange(m_state);
    if (due && m_onDue)
        m_onDue();
}
