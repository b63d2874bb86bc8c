#include "core/services/vector_aes_ctr.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <openssl/evp.h>

#include <algorithm>
#include <random>

#include "downloads_test_support.h"

namespace vector_aes_ctr_test {

// OpenSSL's own AES-256-CTR of `plain` in one pass: what the vector path
// must give.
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

TEST(VectorAesCtrTest, EqualsOpenSslsCounterModeAcrossCarriesInAnyPieces) {
    if (!VectorAesCtr::processorHasIt()) GTEST_SKIP() << "this processor has no 512-bit vector AES";
    // The run's own check against OpenSSL passed, so the cipher uses it.
    ASSERT_TRUE(VectorAesCtr::available());
    const QByteArray key = downloads_test::patternBytes(32, 21);
    // The low half carrying into the high one inside a chunk and at its
    // edge, the whole counter wrapping at 2^128, and no carry at all.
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
            // Pieces from one byte to several chunks, in place or not.
            VectorAesCtr cipher(reinterpret_cast<const unsigned char *>(key.constData()),
                                reinterpret_cast<const unsigned char *>(counter.constData()));
            QByteArray got(plain.constData(), plain.size());
            const bool inPlace = round % 2 == 0;
            QByteArray out(plain.size(), '\0');
            qsizetype at = 0;
            while (at < plain.size()) {
                const qsizetype most = round < 10 ? 40 : 3 * qsizetype(VectorAesCtr::chunkSize);
                const qsizetype piece = std::min<qsizetype>(plain.size() - at, qsizetype(random() % most) + 1);
                auto *source = reinterpret_cast<const unsigned char *>(got.constData() + at);
                auto *target = reinterpret_cast<unsigned char *>((inPlace ? got.data() : out.data()) + at);
                cipher.process(source, size_t(piece), target);
                at += piece;
            }
            ASSERT_EQ((inPlace ? got : out).toHex(), expected.toHex()) << "round " << round;
        }
    }
}

} // namespace vector_aes_ctr_test
