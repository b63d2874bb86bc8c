#pragma once

#include <chrono>
#include <memory>

#include "core/services/secure_store.h"
#include "state/clock.h"

// The secure store of the platform (Secret Service on Linux, Credential
// Manager on Windows) through qtkeychain. Entries live under one service name;
// qtkeychain's plain-text fallback is never used.
//
// An operation does not touch the store object after its job has started, so
// the store may be destroyed while operations are still pending.
//
// Every read, write and remove waits for the platform's store at most
// kTimeLimit on the clock; then it fails with SecureStoreUnavailableError,
// as it does at once when no store runs. The job itself runs on to its end.
class KeychainSecureStore final : public SecureStore {
public:
    static constexpr std::chrono::milliseconds kTimeLimit{10000};

    // No clock: the real one.
    explicit KeychainSecureStore(QString service = QStringLiteral("Norvelanta"),
                                 std::shared_ptr<state::Clock> clock = {});

    QString service() const;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
    std::shared_ptr<state::Clock> m_clock;
};
