#include "core/services/keystream_cipher.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <openssl/evp.h>

#include <algorithm>
#include <random>

#include "downloads_test_support.h"

namespace keystream_cipher_test {

// OpenSSL's own AES-256-CTR of `plain` in one pass, linked here directly:
// what the cipher must give, whichever way it reaches libcrypto.
QByteArray openSslCtr(const QByteArray &key, const QByteArray &counter, const QByteArray &plain) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size(), '\0');
    int written = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(counter.constData()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &written,
                      reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(written);
    return out;
}

// From any offset, in pieces of any length, in place or not: the bytes of
// the one pass, across the low half's carry into the high one, the whole
// counter wrapping at 2^128, and no carry at all.
TEST(KeystreamCipherTest, EqualsOpenSslsOnePassFromAnyOffsetInAnyPieces) {
    const QByteArray key = downloads_test::patternBytes(32, 21);
    const char *counters[] = {
        "a0a1a2a3a4a5a6a7ffffffffffffffe3", "0102030405060708fffffffffffffff0", "ffffffffffffffffffffffffffffffef",
        "ffffffffffffffffffffffffffffff00", "00000000000000000000000000000000", "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
    };
    const QByteArray plain = downloads_test::patternBytes(9000, 22);
    std::mt19937 random(23);
    for (const char *counterHex : counters) {
        SCOPED_TRACE(counterHex);
        const QByteArray counter = QByteArray::fromHex(counterHex);
        const QByteArray expected = openSslCtr(key, counter, plain);
        ASSERT_EQ(expected.size(), plain.size());
        for (int round = 0; round < 20; ++round) {
            const qsizetype from = round == 0 ? 0 : qsizetype(random() % 600);
            KeystreamCipher cipher(key, counter, from);
            QByteArray got = plain.mid(from);
            const bool inPlace = round % 2 == 0;
            QByteArray out(got.size(), '\0');
            qsizetype at = 0;
            while (at < got.size()) {
                // Pieces of one byte up to several kilobytes.
                const qsizetype most = round < 10 ? 40 : 5000;
                const qsizetype piece = std::min<qsizetype>(got.size() - at, qsizetype(random() % most) + 1);
                cipher.process(got.constData() + at, piece, (inPlace ? got.data() : out.data()) + at);
                at += piece;
            }
            ASSERT_EQ((inPlace ? got : out).toHex(), expected.mid(from).toHex()) << "round " << round;
        }
    }
}

} // namespace keystream_cipher_test
