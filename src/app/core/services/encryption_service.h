#pragma once

#include <QByteArrayView>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

#include "core/services/file_key.h"
#include "core/services/keystream_cipher.h"
#include "core/services/secure_store.h"
#include "state/providers.h"

// A cipher was asked for before the key was loaded.
class EncryptionStateError : public std::logic_error {
public:
    EncryptionStateError();
};

// The stored key is there but is not base64 of 32 bytes. It is never
// replaced: a new key would make every stored file unreadable.
class EncryptionKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Owns the installation's file key, kept in the secure store under
// "app_encryption_key" (base64), and hands out ciphers positioned in stored
// files (see FileKey for the file format). Each file's counter block is in
// its own header, so "app_encryption_iv" is neither read nor written. Used
// from the UI thread only; fileKey() gives other threads the bytes.
class EncryptionService : public std::enable_shared_from_this<EncryptionService> {
public:
    static const QString keyStoreKey;

    explicit EncryptionService(std::shared_ptr<SecureStore> store);

    // Loads the key, or makes and stores one when the store has none. Does
    // nothing once loaded; calls made while a load runs wait for that load.
    // A failure leaves the service unloaded and the store unchanged; the next
    // call tries again.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return m_key.has_value(); }

    // These throw EncryptionStateError before a successful initialize().
    FileKey fileKey() const;
    QByteArray newFileHeader() const;
    // A cipher whose next byte is plain byte `offset` of the stored file that
    // starts with `fileHeader`; throws StoredFileError for a file that is not
    // one of this key.
    KeystreamCipher getCipherAtOffset(QByteArrayView fileHeader, qint64 offset) const;

private:
    QCoro::Task<void> load(QPromise<void> promise);
    const FileKey &loadedKey() const;

    std::shared_ptr<SecureStore> m_store;
    std::optional<FileKey> m_key;
    std::optional<QFuture<void>> m_loading;
};

// The run's one service, kept for as long as the container.
extern const state::Provider<std::shared_ptr<EncryptionService>> encryptionServiceProvider;
