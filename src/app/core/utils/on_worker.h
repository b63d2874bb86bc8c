#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>

#include "core/utils/worker_pool.h"

// ThreadSanitizer cannot see the lock of Qt's under which the result comes
// back (Qt is not built with it): the worker's writes and the reader's reads
// are tied together here, in the sanitized build only.
#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateHappensBefore(const char *file, int line, const volatile void *address);
extern "C" void AnnotateHappensAfter(const char *file, int line, const volatile void *address);
#define NORVELANTA_HANDED_OVER(address) AnnotateHappensBefore(__FILE__, __LINE__, address)
#define NORVELANTA_TAKEN_OVER(address) AnnotateHappensAfter(__FILE__, __LINE__, address)
#else
#define NORVELANTA_HANDED_OVER(address) static_cast<void>(address)
#define NORVELANTA_TAKEN_OVER(address) static_cast<void>(address)
#endif

// Runs `work` on a thread of the shared pool and resumes the awaiting
// coroutine on its own thread with the result (moved, never copied: it may
// be a document of megabytes), or with what `work` threw. `work` must own
// everything it reads (moved or copied in); whoever resumes after it checks,
// as after any co_await, that its owner still lives.
template <class Work>
QCoro::Task<std::invoke_result_t<Work &>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    QFuture<void> finished = startOnWorker([outcome, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        NORVELANTA_HANDED_OVER(outcome.get());
    });
    co_await finished;
    NORVELANTA_TAKEN_OVER(outcome.get());
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->value);
}
