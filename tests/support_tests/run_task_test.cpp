/*
 * Tests runTask, which drives a QCoro task to completion from plain test code. runTask must hand
 * back the task's value, rethrow what the task throws, and on a deadline record a non-fatal gtest
 * failure naming the limit and throw TaskTimeout, while the abandoned task keeps running on the
 * event loop.
 */
#include <stdexcept>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <qcoro/qcorotimer.h>

#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using norvelanta::test::TaskTimeout;

namespace {

QCoro::Task<int> later(int value, std::chrono::milliseconds after, bool *finished = nullptr)
{
    co_await QCoro::sleepFor(after);
    if (finished != nullptr)
        *finished = true;
    co_return value;
}

QCoro::Task<> failing()
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("boom");
}

QCoro::Task<int> immediate()
{
    co_return 3;
}

TEST(RunTask, ReturnsTheValue)
{
    EXPECT_EQ(runTask(later(42, 10ms)), 42);
    // immediate() completes without ever suspending, so runTask must also cope with a task that is
    // already done.
    EXPECT_EQ(runTask(immediate()), 3);
}

TEST(RunTask, RethrowsTheTasksException)
{
    EXPECT_THROW(runTask(failing()), std::runtime_error);
}

TEST(RunTask, TimingOutRecordsAFailureAndThrows)
{
    bool finished = false;
    bool threw = false;
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                // A 20 ms limit against a 300 ms sleep forces the timeout path.
                runTask(later(1, 300ms, &finished), 20ms);
            } catch (const TaskTimeout &) {
                threw = true;
            }
        },
        "did not finish within 20 ms");
    EXPECT_TRUE(threw);

    // The abandoned task still finishes cleanly later.
    const QDeadlineTimer deadline(2000);
    // Pumps events for up to two seconds so the abandoned 300 ms sleep can resume and set
    // finished; without this loop the flag would stay false.
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(finished);
}

}  // namespace
