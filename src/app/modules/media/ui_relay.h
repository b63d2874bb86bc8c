#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class QObject;

// Hands calls that come on other threads (libmpv's, the render thread) to
// the thread of `target` as one queued call at a time: wakes that come while
// one is posted are folded into it. Released (target gone) before the target
// dies; freed only once nothing can wake it any more.
class UiRelay {
public:
    UiRelay(QObject *target, std::function<void()> handler);

    // For C callbacks: `relay` is a UiRelay.
    static void wake(void *relay);
    void wake();
    // The handler calls this first: a wake from then on posts another call.
    void rearm() { m_posted = false; }
    void release();

private:
    std::mutex m_mutex;
    QObject *m_target;
    std::function<void()> m_handler;
    std::atomic<bool> m_posted{false};
};
