#pragma once

#include "core/services/secure_store.h"

// The secure store of the platform (Secret Service on Linux, Credential
// Manager on Windows) through qtkeychain. Entries live under one service name;
// qtkeychain's plain-text fallback is never used.
//
// An operation does not touch the store object after its job has started, so
// the store may be destroyed while operations are still pending.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Norvelanta"));

    QString service() const;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};
