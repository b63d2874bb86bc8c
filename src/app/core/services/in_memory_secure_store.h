#pragma once

#include "core/services/secure_store.h"

#include <QMap>

// A secure store held in memory, for tests. Operations complete without
// suspending. failNext() makes the coming operations throw, to reach the
// failure paths of callers.
class InMemorySecureStore final : public SecureStore {
public:
    InMemorySecureStore() = default;
    explicit InMemorySecureStore(QMap<QString, QString> entries);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // The next `operations` calls of read, write or remove throw
    // SecureStoreError and change nothing.
    void failNext(int operations = 1);

    // What is stored now, for assertions.
    QMap<QString, QString> entries() const;

private:
    void throwIfFailing(const char *operation, const QString &key);

    QMap<QString, QString> m_entries;
    int m_failures = 0;
};
