/*
 * Loads the installation's file key from the secure store, or makes and stores one, and derives
 * file headers and ciphers from it. initialize returns at once when the key is held. Otherwise it
 * joins the load in flight through its shared QFuture, or starts load with a fresh promise. load
 * keeps the service alive, sets m_key or the promise's exception, clears m_loading and finishes
 * the promise. Every accessor throws EncryptionStateError until m_key is set.
 */
#include "core/services/encryption_service.h"

#include <qcoro/qcorofuture.h>

#include <exception>
#include <utility>

#include "core/providers/storage_providers.h"

const QString EncryptionService::keyStoreKey = QStringLiteral("app_encryption_key");

EncryptionStateError::EncryptionStateError()
    : std::logic_error("EncryptionService not initialized. Call initialize() first.") {}

EncryptionService::EncryptionService(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}

QCoro::Task<void> EncryptionService::initialize() {
    if (m_key) co_return;
    QFuture<void> loading;
    // A caller arriving while a load runs awaits the same future, so the store is read and a key
    // is made at most once per load.
    if (m_loading) {
        loading = *m_loading;
    } else {
        QPromise<void> promise;
        loading = promise.future();
        m_loading = loading;
        // The promise is started before load runs, because load may reach finish() before it first
        // suspends.
        promise.start();
        // Runs on by itself (it may finish at once); the future tells its end.
        (void)load(std::move(promise));
    }
    co_await loading;
}

QCoro::Task<void> EncryptionService::load(QPromise<void> promise) {
    // The load may outlive every caller that awaits it.
    const auto self = shared_from_this();
    try {
        const std::optional<QString> stored = co_await m_store->read(keyStoreKey);
        if (!stored) {
            const QByteArray key = secureRandomBytes(KeystreamCipher::keySize);
            co_await m_store->write(keyStoreKey, QString::fromLatin1(key.toBase64()));
            // Held only once stored: a file is never encrypted under a key
            // the store does not have.
            m_key.emplace(key);
        } else {
            const auto decoded =
                QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // With AbortOnBase64DecodingErrors a stray character fails the decode instead of being
            // skipped. A decode of any length other than keySize, such as 31 bytes, is refused as
            // well.
            if (!decoded || decoded.decoded.size() != KeystreamCipher::keySize)
                throw EncryptionKeyError("the stored file key is not base64 of 32 bytes");
            m_key.emplace(decoded.decoded);
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    // m_loading is cleared before finish(). A waiter that resumes after a failure and calls
    // initialize again then starts a new load instead of awaiting the failed future.
    m_loading.reset();
    promise.finish();
}

const FileKey &EncryptionService::loadedKey() const {
    if (!m_key) throw EncryptionStateError();
    return *m_key;
}

FileKey EncryptionService::fileKey() const {
    return loadedKey();
}

QByteArray EncryptionService::newFileHeader() const {
    return loadedKey().newFileHeader();
}

KeystreamCipher EncryptionService::getCipherAtOffset(QByteArrayView fileHeader, qint64 offset) const {
    return loadedKey().cipherAt(fileHeader, offset);
}

const state::Provider<std::shared_ptr<EncryptionService>> encryptionServiceProvider(
    [](state::Ref ref) { return std::make_shared<EncryptionService>(ref.read(secureStoreProvider)); },
    state::Disposal::KeepAlive);
