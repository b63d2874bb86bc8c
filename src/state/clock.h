#pragma once

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>

namespace state {

namespace detail {
struct TimerState;
}

// A running timer of a Clock; cancelled when this handle is destroyed.
class ClockTimer {
public:
    ClockTimer() = default;
    explicit ClockTimer(std::shared_ptr<detail::TimerState> state) : state_(std::move(state)) {}
    ClockTimer(ClockTimer &&) noexcept = default;
    ClockTimer &operator=(ClockTimer &&other) noexcept;
    ClockTimer(const ClockTimer &) = delete;
    ClockTimer &operator=(const ClockTimer &) = delete;
    ~ClockTimer();

    void cancel();
    bool active() const;

private:
    std::shared_ptr<detail::TimerState> state_;
};

// Every timer and every reading of the time goes through a Clock, so tests
// drive time by hand instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Calls onTimeout after interval, and again every interval when repeating,
    // until the returned handle is cancelled or destroyed.
    virtual ClockTimer start(std::chrono::milliseconds interval, bool repeating,
                             std::function<void()> onTimeout) = 0;
};

// Qt's timers and the system time.
class RealClock final : public Clock {
public:
    QDateTime now() const override;
    ClockTimer start(std::chrono::milliseconds interval, bool repeating,
                     std::function<void()> onTimeout) override;
};

// Time that only moves when a test advances it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override { return now_; }
    ClockTimer start(std::chrono::milliseconds interval, bool repeating,
                     std::function<void()> onTimeout) override;

    // Moves time forward, firing every timer that falls due, in order of
    // their deadlines, with now() set to each deadline as it fires.
    void advance(std::chrono::milliseconds by);
    void setNow(QDateTime now) { now_ = std::move(now); }
    int activeTimers() const;

private:
    struct Entry {
        std::weak_ptr<detail::TimerState> timer;
        QDateTime deadline;
        std::chrono::milliseconds interval;
        bool repeating;
        quint64 order;
    };
    QDateTime now_;
    std::vector<Entry> entries_;
    quint64 nextOrder_ = 0;
};

// co_await sleep(clock, 500ms): resumes after the clock's time has passed.
class SleepAwaiter {
public:
    SleepAwaiter(std::shared_ptr<Clock> clock, std::chrono::milliseconds duration)
        : clock_(std::move(clock)), duration_(duration) {}
    bool await_ready() const noexcept { return duration_.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<Clock> clock_;
    std::chrono::milliseconds duration_;
    ClockTimer timer_;
};

inline SleepAwaiter sleep(std::shared_ptr<Clock> clock, std::chrono::milliseconds duration) {
    return SleepAwaiter(std::move(clock), duration);
}

} // namespace state
