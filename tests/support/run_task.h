#pragma once

// Runs a coroutine to completion on a local Qt event loop, for tests.

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

namespace norvelanta::test {

using namespace std::chrono_literals;

// Thrown by runTask when the task did not finish in time, after the failure
// has been recorded, so that the test stops there.
class TaskTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template<typename T>
struct RunState {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    QEventLoop *loop = nullptr;
};

// Owns the task; the state is shared so that a task still suspended after a
// timeout finds nothing dangling if it ever resumes.
template<typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            state->value.emplace(co_await task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop != nullptr)
        state->loop->quit();
}

// Records the gtest failure at the caller's line and throws TaskTimeout.
[[noreturn]] void failTimedOut(std::chrono::milliseconds limit, const std::source_location &where);

}  // namespace detail

// Returns the task's value or rethrows its exception. Needs a
// QCoreApplication (the test mains make one).
template<typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds limit = 5s,
          std::source_location where = std::source_location::current())
{
    auto state = std::make_shared<detail::RunState<T>>();
    // The returned handle is let go: a finished coroutine frees itself.
    detail::drive(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(limit);
        state->loop = &loop;
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done)
        detail::failTimedOut(limit, where);
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

}  // namespace norvelanta::test
