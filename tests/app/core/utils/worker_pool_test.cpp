#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "core/utils/on_worker.h"
#include "core/utils/worker_pool.h"
#include "support/run_task.h"

namespace {

using norvelanta::test::runTask;

// The awaiting coroutine gets the result moved (a move-only one too) and
// resumes on its own thread, while the work ran on another.
TEST(OnWorkerTest, TheResultComesBackMovedToTheAwaitingThread) {
    QThread *const caller = QThread::currentThread();
    auto worked = std::make_shared<std::atomic<QThread *>>(nullptr);
    auto task = [&]() -> QCoro::Task<std::pair<int, QThread *>> {
        QCoro::Task<std::unique_ptr<int>> working = onWorker([worked] {
            worked->store(QThread::currentThread());
            return std::make_unique<int>(42);
        });
        std::unique_ptr<int> value = co_await std::move(working);
        co_return std::pair<int, QThread *>(*value, QThread::currentThread());
    };
    const auto [value, resumedOn] = runTask(task());
    EXPECT_EQ(value, 42);
    EXPECT_EQ(resumedOn, caller);
    ASSERT_NE(worked->load(), nullptr);
    EXPECT_NE(worked->load(), caller);
}

// What the work throws reaches the awaiting coroutine, with a result or
// without one.
TEST(OnWorkerTest, WhatTheWorkThrowsIsRethrownWhereItIsAwaited) {
    EXPECT_THROW(runTask(onWorker([]() -> int { throw std::runtime_error("disk"); })), std::runtime_error);
    EXPECT_THROW(runTask(onWorker([] { throw std::invalid_argument("path"); })), std::invalid_argument);
    bool ran = false;
    runTask(onWorker([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

// A future is running from the start: a wait for it right away blocks until
// the work is done instead of finding nothing; a throw comes out of result().
TEST(StartOnWorkerTest, AWaitRightAwayGetsTheResultOrTheThrow) {
    auto gate = std::make_shared<QSemaphore>();
    QFuture<int> later = startOnWorker([gate] {
        gate->acquire();
        return 7;
    });
    EXPECT_TRUE(later.isRunning());
    gate->release();
    EXPECT_EQ(later.result(), 7);

    QFuture<int> failing = startOnWorker([]() -> int { throw std::runtime_error("unreadable"); });
    EXPECT_THROW((void)failing.result(), std::runtime_error);
}

// Fire and forget: the work runs, and a throw ends it, not the process (the
// pool goes on taking work).
TEST(RunOnWorkerTest, TheWorkRunsAndAThrowStaysInside) {
    runOnWorker([] { throw std::runtime_error("warm-up failed"); });
    // The throw has happened once the pool is idle.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    auto done = std::make_shared<QSemaphore>();
    runOnWorker([done] { done->release(); });
    EXPECT_TRUE(done->tryAcquire(1, 10000));
}

} // namespace
