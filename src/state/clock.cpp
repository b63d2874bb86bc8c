/*
 * Implements timers over a shared TimerState that the ClockTimer handle owns and the clock only
 * watches through a weak reference, so cancelling or destroying the handle stops further timeouts.
 * RealClock drives that state from a QTimer; FakeClock keeps a list of deadlines and fires them
 * only inside advance(), and SleepAwaiter resumes a coroutine from a one-shot timer.
 */
#include "state/clock.h"

#include <algorithm>

#include <QTimer>

namespace state {

namespace detail {
struct TimerState {
    std::function<void()> onTimeout;
    bool cancelled = false;
    QTimer *qtimer = nullptr; // only for the real clock

    void cancel() {
        if (cancelled) return;
        cancelled = true;
        onTimeout = nullptr;
        if (qtimer) {
            qtimer->stop();
            // The timer may be the one whose timeout is running right now.
            qtimer->deleteLater();
            qtimer = nullptr;
        }
    }
};
} // namespace detail

ClockTimer &ClockTimer::operator=(ClockTimer &&other) noexcept {
    if (this != &other) {
        // The timer held before is cancelled, so reassigning a handle replaces its timer rather
        // than adding one.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

ClockTimer::~ClockTimer() { cancel(); }

void ClockTimer::cancel() {
    if (state_) {
        state_->cancel();
        state_.reset();
    }
}

bool ClockTimer::active() const { return state_ && !state_->cancelled; }

// In UTC: the same instant as the local time, without working out the
// zone's offset on every reading (an animation reads it on every step).
// What is shown in local time converts it there.
QDateTime RealClock::now() const { return QDateTime::currentDateTimeUtc(); }

ClockTimer RealClock::start(std::chrono::milliseconds interval, bool repeating,
                            std::function<void()> onTimeout) {
    auto state = std::make_shared<detail::TimerState>();
    state->onTimeout = std::move(onTimeout);
    auto *timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(interval);
    state->qtimer = timer;
    std::weak_ptr<detail::TimerState> weak = state;
    // A timeout already queued when the handle lets go finds the weak reference empty and does
    // nothing.
    QObject::connect(timer, &QTimer::timeout, timer, [weak, repeating] {
        auto s = weak.lock();
        if (!s || s->cancelled) return;
        // Copied because cancel() clears onTimeout; a one-shot is cancelled before its callback
        // runs, so active() reads false inside it.
        auto callback = s->onTimeout;
        if (!repeating) s->cancel();
        if (callback) callback();
    });
    timer->start();
    return ClockTimer(std::move(state));
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

ClockTimer FakeClock::start(std::chrono::milliseconds interval, bool repeating,
                            std::function<void()> onTimeout) {
    auto state = std::make_shared<detail::TimerState>();
    state->onTimeout = std::move(onTimeout);
    // Deadline is now plus interval; order breaks ties between equal deadlines by start sequence.
    entries_.push_back(Entry{state, now_.addMSecs(interval.count()), interval, repeating, nextOrder_++});
    return ClockTimer(std::move(state));
}

void FakeClock::advance(std::chrono::milliseconds by) {
    const QDateTime target = now_.addMSecs(by.count());
    for (;;) {
        // Pruned on each pass, which also drops timers that a callback just cancelled.
        std::erase_if(entries_, [](const Entry &e) {
            auto s = e.timer.lock();
            return !s || s->cancelled;
        });
        auto due = std::min_element(entries_.begin(), entries_.end(), [](const Entry &a, const Entry &b) {
            return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
        });
        // A deadline equal to target still fires: advance(500ms) fires a 500 ms timer started at
        // now.
        if (due == entries_.end() || due->deadline > target) break;
        auto s = due->timer.lock();
        now_ = due->deadline;
        auto callback = s->onTimeout;
        // A repeating timer with zero interval fires only once, since its deadline would never
        // move past target.
        if (due->repeating && due->interval.count() > 0) {
            due->deadline = due->deadline.addMSecs(due->interval.count());
            due->order = nextOrder_++;
        } else {
            s->cancel();
        }
        if (callback) callback();
    }
    now_ = target;
}

int FakeClock::activeTimers() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry &e) {
        auto s = e.timer.lock();
        return s && !s->cancelled;
    }));
}

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    timer_ = clock_->start(duration_, false, [handle] { handle.resume(); });
}

} // namespace state
