#pragma once

#include <any>
#include <coroutine>
#include <memory>
#include <utility>

// The value a page is closed with, awaited by whoever opened it. Completes at
// most once; a page removed without being popped completes with an empty value.
class PageResult {
public:
    bool done() const { return m_done; }

    void complete(std::any value = {}) {
        if (m_done) return;
        m_done = true;
        m_value = std::move(value);
        if (auto waiter = std::exchange(m_waiter, {})) waiter.resume();
    }

    struct Awaiter {
        std::shared_ptr<PageResult> result;
        bool await_ready() const noexcept { return result->m_done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { result->m_waiter = handle; }
        std::any await_resume() { return std::move(result->m_value); }
    };

private:
    bool m_done = false;
    std::any m_value;
    std::coroutine_handle<> m_waiter;
};

inline PageResult::Awaiter operator co_await(std::shared_ptr<PageResult> result) {
    return PageResult::Awaiter{std::move(result)};
}
