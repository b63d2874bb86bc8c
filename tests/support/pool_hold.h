#pragma once

#include <functional>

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
        for (int i = 0; i < m_threads; ++i)
            pool->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        m_started.acquire(m_threads);
    }
    ~PoolHold() { release(); }
    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

    void release()
    {
        m_gate.release(m_threads);
        m_threads = 0;
    }

private:
    int m_threads = 0;
    QSemaphore m_started;
    QSemaphore m_gate;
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
