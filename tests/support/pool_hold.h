#pragma once

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include "support/wait_until.h"

namespace norvelanta::test {

// Holds every thread of the shared pool until released, so that nothing
// given to a worker runs meanwhile: what must wait for a worker can be told
// from what is done on the spot.
class PoolHold {
public:
    PoolHold()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        m_threads = pool->maxThreadCount();
        // The held tasks share the gates: a thread let through may wake
        // only after the hold is gone.
        for (int i = 0; i < m_threads; ++i)
            pool->start([gates = m_gates] {
                gates->started.release();
                gates->gate.acquire();
            });
        m_gates->started.acquire(m_threads);
    }
    ~PoolHold() { release(); }
    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

    void release()
    {
        m_gates->gate.release(m_threads);
        m_threads = 0;
    }

private:
    struct Gates {
        QSemaphore started;
        QSemaphore gate;
    };
    int m_threads = 0;
    std::shared_ptr<Gates> m_gates = std::make_shared<Gates>();
};

// Whether what `start` sets off waits for a worker: with the pool held it
// is not `done` after some turns of the event loop, and it is once the pool
// runs again.
inline bool waitsForAWorker(const std::function<void()> &start, const std::function<bool()> &done)
{
    PoolHold hold;
    start();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    if (done())
        return false;
    hold.release();
    return waitUntil(done);
}

} // namespace norvelanta::test
