#pragma once

#include <memory>

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include "core/services/in_memory_secure_store.h"

namespace norvelanta::test {

// A secure store whose reads wait until the test releases them, as a locked
// keyring keeps its caller waiting for the password; writes and removals go
// straight to the store in memory underneath.
class HeldSecureStore final : public SecureStore {
public:
    explicit HeldSecureStore(std::shared_ptr<InMemorySecureStore> inner = std::make_shared<InMemorySecureStore>())
        : m_state(std::make_shared<State>()) {
        m_state->inner = std::move(inner);
        m_state->gate.start();
    }
    ~HeldSecureStore() override {
        // Whoever still waits gets its answer rather than a cancelled future.
        release();
    }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Nothing of `this` after the wait: the store may be gone by then.
        const std::shared_ptr<State> state = m_state;
        ++state->waiting;
        QFuture<void> opened = state->gate.future();
        co_await opened;
        --state->waiting;
        QCoro::Task<std::optional<QString>> reading = state->inner->read(std::move(key));
        co_return co_await std::move(reading);
    }
    QCoro::Task<void> write(QString key, QString value) override {
        return m_state->inner->write(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override { return m_state->inner->remove(std::move(key)); }

    void release() {
        if (!m_state->released) {
            m_state->released = true;
            m_state->gate.finish();
        }
    }
    int waitingReads() const { return m_state->waiting; }
    InMemorySecureStore &inner() const { return *m_state->inner; }

private:
    struct State {
        std::shared_ptr<InMemorySecureStore> inner;
        QPromise<void> gate;
        bool released = false;
        int waiting = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace norvelanta::test
