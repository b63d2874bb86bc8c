#pragma once

#include <coroutine>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

// The outcome of one request to the player (an open, a seek, a rate), awaited
// by whoever made it. The waiter is resumed on a later turn of the event
// loop, never from inside the player's own event handling or destructor, so
// it may delete the player or the widget that owns it when it wakes.
class PlayerRequest {
public:
    bool settled() const { return m_settled; }
    bool succeeded() const { return m_succeeded; }

    // The first call counts; later ones are ignored.
    void settle(bool succeeded) {
        if (m_settled) return;
        m_settled = true;
        m_succeeded = succeeded;
        if (auto waiter = std::exchange(m_waiter, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    struct Awaiter {
        std::shared_ptr<PlayerRequest> request;
        bool await_ready() const noexcept { return request->m_settled; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { request->m_waiter = handle; }
        bool await_resume() const noexcept { return request->m_succeeded; }
    };

private:
    bool m_settled = false;
    bool m_succeeded = false;
    std::coroutine_handle<> m_waiter;
};

inline PlayerRequest::Awaiter operator co_await(std::shared_ptr<PlayerRequest> request) {
    return PlayerRequest::Awaiter{std::move(request)};
}

// Waits for `request` without holding on to whoever made it.
inline QCoro::Task<bool> awaitRequest(std::shared_ptr<PlayerRequest> request) {
    PlayerRequest::Awaiter awaiter{std::move(request)};
    co_return co_await awaiter;
}
