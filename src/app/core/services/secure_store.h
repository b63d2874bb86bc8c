#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

// A failed secure-store operation. Its message names the operation and the key,
// never the value.
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString &message);
};

// The store is locked (a keyring waiting for its password): nothing can be
// read from it or written to it until it is opened.
class SecureStoreLockedError : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// No store answers: none runs (no keyring service in the session), or the
// one there did not answer within its time limit (a prompt that never shows).
class SecureStoreUnavailableError : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// Asynchronous key-value store for secrets (the bearer token, the encryption
// key). Arguments are taken by value because they must outlive the suspension.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The stored value, or nullopt when the key has none. Throws
    // SecureStoreLockedError where a locked store can be told from an empty one.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a key that has no value succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};
