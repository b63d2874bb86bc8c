#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

// The one way work reaches the shared thread pool. A coroutine awaits its
// work through onWorker (on_worker.h); these two are for the callers that
// are not coroutines. Needs only QtCore, so the host uses them too.

// Starts `work` on a thread of the pool. The future is running from the
// start, so that a wait for its result never finds it not begun; it holds
// what `work` returned, or throws what `work` threw.
template <class Work>
QFuture<std::invoke_result_t<Work &>> startOnWorker(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Starts `work` on the pool with nobody waiting for it: a warm-up that
// loads something ahead of its first use, or a clean-up whose end nothing
// needs. What it throws ends with it, not with the process.
template <class Work>
void runOnWorker(Work work)
{
    QThreadPool::globalInstance()->start([work = std::move(work)]() mutable {
        try {
            work();
        } catch (...) {
        }
    });
}
