#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>

#include <qcoro/qcorotask.h>

#include "state/clock.h"

namespace state {

namespace detail {
struct WithinTimeRace;
}

// Waits for `task` for at most `limit` on `clock`: true when it ended in
// time (rethrowing what it threw), false when the time ran out first. The
// task is not stopped: it runs on to its end, and whatever it does when it
// gets there is its own business (a late answer it must not deliver, it
// checks for itself).
QCoro::Task<bool> finishedWithin(std::shared_ptr<Clock> clock, std::chrono::milliseconds limit, QCoro::Task<> task);

} // namespace state
