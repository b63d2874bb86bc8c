#include "state/within_time.h"

#include <utility>

namespace state {

namespace detail {

// Shared by the waiter and the task it waits for, which may outlive it.
struct WithinTimeRace {
    bool finished = false;
    bool timedOut = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void wake()
    {
        if (std::coroutine_handle<> next = std::exchange(waiter, {}))
            next.resume();
    }
};

struct WithinTimeAwaiter {
    std::shared_ptr<WithinTimeRace> race;
    bool await_ready() const noexcept { return race->finished || race->timedOut; }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const noexcept {}
};

QCoro::Task<> runToEnd(std::shared_ptr<WithinTimeRace> race, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        race->error = std::current_exception();
    }
    race->finished = true;
    race->wake();
}

} // namespace detail

QCoro::Task<bool> finishedWithin(std::shared_ptr<Clock> clock, std::chrono::milliseconds limit, QCoro::Task<> task)
{
    auto race = std::make_shared<detail::WithinTimeRace>();
    // Started at once; a finished coroutine frees itself, so the handle is let go.
    detail::runToEnd(race, std::move(task));
    if (!race->finished) {
        ClockTimer deadline = clock->start(limit, false, [race] {
            race->timedOut = true;
            race->wake();
        });
        // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice.
        detail::WithinTimeAwaiter expiredOrDone{race};
        co_await expiredOrDone;
    }
    if (!race->finished)
        co_return false;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return true;
}

} // namespace state
