/*
 * Wraps an OpenSSL AES-256-CTR context so that encryption can start at any byte offset of a
 * stream. The constructor advances the counter block by offset / 16 whole blocks with
 * adjustedCounterBlock(), then uses up offset % 16 keystream bytes. After that, process() combines
 * input with the keystream in order, which both encrypts and decrypts. Context owns the EVP handle
 * and frees it on destruction. A moved-from cipher has no Context, and process() throws if it is
 * used.
 */
#include "core/services/keystream_cipher.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <openssl/evp.h>

struct KeystreamCipher::Context {
    EVP_CIPHER_CTX *ctx = nullptr;
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

KeystreamCipher::KeystreamCipher(QByteArrayView key, QByteArrayView counterBlock, qint64 offset)
    : m_context(std::make_unique<Context>()) {
    if (key.size() != keySize) throw std::invalid_argument("cipher: the key is not 32 bytes");
    if (counterBlock.size() != blockSize) throw std::invalid_argument("cipher: the counter block is not 16 bytes");
    if (offset < 0) throw std::invalid_argument("cipher: negative offset");

    // Example: offset 37 gives block index 37 / 16 = 2, and below a skip of 37 % 16 = 5 bytes.
    const QByteArray counter = adjustedCounterBlock(counterBlock, quint64(offset) / blockSize);
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.data());
    const auto *counterBytes = reinterpret_cast<const unsigned char *>(counter.constData());
    m_context->ctx = EVP_CIPHER_CTX_new();
    if (m_context->ctx == nullptr) throw std::bad_alloc();
    // OpenSSL's counter mode carries through all 16 bytes, big-endian, and
    // wraps to zero: the counter arithmetic above.
    if (EVP_EncryptInit_ex(m_context->ctx, EVP_aes_256_ctr(), nullptr, keyBytes, counterBytes) != 1)
        throw std::runtime_error("cipher: AES-256-CTR cannot be set up");

    const qsizetype skip = offset % blockSize;
    if (skip > 0) {
        // Encrypting zeros in place only advances the keystream, and the output is thrown away.
        char discarded[blockSize] = {};
        process(discarded, skip, discarded);
    }
}

KeystreamCipher::~KeystreamCipher() = default;
KeystreamCipher::KeystreamCipher(KeystreamCipher &&) noexcept = default;
KeystreamCipher &KeystreamCipher::operator=(KeystreamCipher &&) noexcept = default;

QByteArray KeystreamCipher::process(QByteArrayView input) {
    QByteArray output(input.size(), Qt::Uninitialized);
    process(input.data(), input.size(), output.data());
    return output;
}

void KeystreamCipher::process(const char *input, qsizetype length, char *output) {
    if (!m_context) throw std::logic_error("cipher: used after being moved from");
    while (length > 0) {
        // EVP_EncryptUpdate takes an int length, so long inputs go in pieces of at most INT_MAX /
        // 2. Counter mode returns exactly as many bytes as it takes, which the written check
        // relies on.
        const int piece = int(std::min<qsizetype>(length, INT_MAX / 2));
        int written = 0;
        if (EVP_EncryptUpdate(m_context->ctx, reinterpret_cast<unsigned char *>(output), &written,
                              reinterpret_cast<const unsigned char *>(input), piece) != 1 ||
            written != piece)
            throw std::runtime_error("cipher: AES-256-CTR failed");
        input += piece;
        output += piece;
        length -= piece;
    }
}

QByteArray KeystreamCipher::adjustedCounterBlock(QByteArrayView block, quint64 blockIndex) {
    QByteArray adjusted = block.toByteArray();
    quint64 carry = blockIndex;
    // Adds blockIndex to the 16-byte block as a big-endian number, starting from the last byte.
    // Any carry beyond the first byte is dropped, so the counter wraps. Example: last byte 0xff
    // plus index 1 gives low 0x100, which stores 0x00 and carries 1 into the byte before.
    for (qsizetype i = adjusted.size() - 1; i >= 0 && carry > 0; --i) {
        // Split so that a carry near 2^64 cannot overflow.
        const quint64 low = (carry & 0xff) + quint8(adjusted[i]);
        adjusted[i] = char(low & 0xff);
        carry = (carry >> 8) + (low >> 8);
    }
    return adjusted;
}
