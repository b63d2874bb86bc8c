/*
 * Writes and checks the header of stored encrypted files and builds a cipher positioned inside
 * one. newFileHeader() lays out the magic, the version, three zero bytes, a random counter block
 * and an 8-byte check. cipherAt() verifies those fields in the same order and hands the counter
 * block to KeystreamCipher. Both writing and reading compute keyCheck() over the bytes before
 * kCheckAt, so a header passes only under the key that wrote it.
 */
#include "core/services/file_key.h"

#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace {

constexpr char kFileMagic[] = {'N', 'V', 'E', 'F'};
constexpr char kFileVersion = 1;
// Layout: magic 4 + version 1 + zero padding 3 = 8, so the counter block fills bytes 8 to 23
// (blockSize 16). The check runs from 24 up to headerSize 32, which is 8 bytes.
constexpr qsizetype kCounterAt = 8;
constexpr qsizetype kCheckAt = kCounterAt + KeystreamCipher::blockSize;
constexpr qsizetype kCheckSize = FileKey::headerSize - kCheckAt;
static_assert(kCheckSize == 8);

// Keeps the check apart from any other use of the key.
constexpr char kCheckLabel[] = "norvelanta stored file check";

} // namespace

QByteArray secureRandomBytes(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    // RAND_bytes takes an int count. For n = 0 the call is skipped and an empty array is returned.
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(n)) != 1)
        throw std::runtime_error("the secure random source failed");
    return bytes;
}

FileKey::FileKey(QByteArray key) : m_key(std::move(key)) {
    if (m_key.size() != KeystreamCipher::keySize) throw std::invalid_argument("file key: not 32 bytes");
}

QByteArray FileKey::newFileHeader() const {
    QByteArray header;
    header.reserve(headerSize);
    header.append(kFileMagic, sizeof kFileMagic);
    header.append(kFileVersion);
    header.append(3, '\0');
    header.append(secureRandomBytes(KeystreamCipher::blockSize));
    header.append(keyCheck(header));
    return header;
}

KeystreamCipher FileKey::cipherAt(QByteArrayView header, qint64 plainOffset) const {
    if (header.size() < headerSize) throw StoredFileError("stored file: shorter than its header");
    // Only the first headerSize bytes count, so a caller may pass the file's start including
    // encrypted data.
    header = header.first(headerSize);
    if (header.first(sizeof kFileMagic) != QByteArrayView(kFileMagic, sizeof kFileMagic))
        throw StoredFileError("stored file: not an encrypted download");
    if (header[4] != kFileVersion || header.sliced(5, 3) != QByteArrayView("\0\0\0", 3))
        throw StoredFileError("stored file: unknown format version");
    const QByteArray expected = keyCheck(header.first(kCheckAt));
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so the comparison does not
    // reveal how many leading check bytes matched.
    if (CRYPTO_memcmp(expected.constData(), header.data() + kCheckAt, kCheckSize) != 0)
        throw StoredFileError("stored file: written under another key");
    return KeystreamCipher(m_key, header.sliced(kCounterAt, KeystreamCipher::blockSize), plainOffset);
}

QByteArray FileKey::keyCheck(QByteArrayView headerStart) const {
    // sizeof includes the label's terminating NUL, so a zero byte separates the label from the
    // header bytes in the MAC input.
    QByteArray message(kCheckLabel, sizeof kCheckLabel);
    message.append(headerStart);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), m_key.constData(), int(m_key.size()),
             reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()), digest,
             &length) == nullptr)
        throw std::runtime_error("file key: HMAC-SHA-256 failed");
    // Only the first 8 of the 32 HMAC-SHA-256 bytes are kept.
    return QByteArray(reinterpret_cast<const char *>(digest), kCheckSize);
}
