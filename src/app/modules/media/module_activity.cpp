/*
 * Counts live holds and started threads in a state shared with those threads, and calls the quiet
 * handler whenever the last hold is released or the last thread ends while nothing else remains. A
 * thread marks itself ended under the mutex and then runs the same check as a released hold.
 * quiet() takes the ended threads off the list and joins them.
 */
#include "modules/media/module_activity.h"

#include <utility>

ModuleActivity::ModuleActivity() : m_state(std::make_shared<State>()) {}

ModuleActivity::~ModuleActivity() {
    // Clearing the handler keeps a thread that ends later from calling it; that thread still
    // reaches the state through its own shared pointer.
    const std::lock_guard lock(m_state->mutex);
    m_state->quietHandler = {};
    for (Started &started : m_state->threads)
        if (started.thread.joinable()) started.thread.detach();
}

ModuleActivity::Hold::Hold(ModuleActivity *activity) : m_activity(activity) {
    if (m_activity == nullptr) return;
    const std::lock_guard lock(m_activity->m_state->mutex);
    ++m_activity->m_state->held;
}

ModuleActivity::Hold::~Hold() {
    if (m_activity != nullptr) m_activity->release();
}

// The moved-from hold is left null, so each count is released once.
ModuleActivity::Hold::Hold(Hold &&other) noexcept : m_activity(std::exchange(other.m_activity, nullptr)) {}

ModuleActivity::Hold &ModuleActivity::Hold::operator=(Hold &&other) noexcept {
    if (this != &other) {
        if (m_activity != nullptr) m_activity->release();
        m_activity = std::exchange(other.m_activity, nullptr);
    }
    return *this;
}

void ModuleActivity::release() {
    std::unique_lock lock(m_state->mutex);
    --m_state->held;
    letGo(*m_state, lock);
}

// Needs the lock held: on an early return it stays locked, otherwise it comes back unlocked.
void ModuleActivity::letGo(State &state, std::unique_lock<std::mutex> &lock) {
    if (state.held > 0) return;
    for (const Started &started : state.threads)
        if (!started.ended) return;
    // Called outside the lock: it may ask quiet() at once on its thread.
    const std::function<void()> handler = state.quietHandler;
    lock.unlock();
    if (handler) handler();
}

void ModuleActivity::startThread(std::function<void()> body) {
    const std::lock_guard lock(m_state->mutex);
    // The entry exists before the thread does, and std::list keeps its address fixed through later
    // inserts and splices.
    Started &started = m_state->threads.emplace_back();
    try {
        started.thread = std::thread([state = m_state, entry = &started, body = std::move(body)]() mutable {
            body();
            // The captures are destroyed before the mutex is taken, since one that drops a Hold
            // would lock it again.
            body = {};
            std::unique_lock ending(state->mutex);
            entry->ended = true;
            letGo(*state, ending);
        });
    } catch (...) {
        m_state->threads.pop_back();
        throw;
    }
}

bool ModuleActivity::quiet() {
    std::list<Started> ended;
    bool quiet = false;
    {
        const std::lock_guard lock(m_state->mutex);
        for (auto it = m_state->threads.begin(); it != m_state->threads.end();) {
            const auto next = std::next(it);
            // Joining waits outside the lock, because each ended thread still takes the mutex in
            // letGo.
            if (it->ended) ended.splice(ended.end(), m_state->threads, it);
            it = next;
        }
        quiet = m_state->held == 0 && m_state->threads.empty();
    }
    // Each has only its last steps left.
    for (Started &started : ended)
        started.thread.join();
    return quiet;
}

void ModuleActivity::setQuietHandler(std::function<void()> handler) {
    const std::lock_guard lock(m_state->mutex);
    m_state->quietHandler = std::move(handler);
}
