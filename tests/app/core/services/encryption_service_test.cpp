/*
 * Checks the keystream cipher against fixed counter-mode vectors and single AES blocks from
 * OpenSSL, then checks the encryption service that loads or makes the file key in the secure store
 * and writes the header of each file. The cipher tests build KeystreamCipher directly from a key,
 * a counter block and a plain offset. The service tests go through EncryptionService over an
 * in-memory or suspending store. They use storedKey and usesKey to tie the key text left in the
 * store to the headers the service writes. Table-driven tests walk their rows under SCOPED_TRACE,
 * so a failure names its row.
 */
#include "core/services/encryption_service.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <openssl/evp.h>

#include <chrono>
#include <random>

#include "core/services/file_key.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/keystream_cipher.h"
#include "downloads_test_support.h"
#include "support/run_task.h"

namespace encryption_service_test {

using namespace std::chrono_literals;
using norvelanta::test::runTask;

// Vectors and expected blocks are written as hex text. fromHex skips characters that are not hex
// digits, so a typo gives shorter bytes instead of an error.
QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// NIST SP 800-38A, F.5.5 CTR-AES256.Encrypt.
const QByteArray kVectorKey = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// The sixteen-byte starting counter block. The cipher derives the counter for each later block
// from it by adding the block index, as the wrap test below shows.
const QByteArray kVectorCounter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
// The plain text is four blocks of 64 bytes in all, so the offsets tested below reach into the
// third block.
const QByteArray kVectorPlain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const QByteArray kVectorCipher = hex("601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
                                     "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6");

// AES-256 of one block, from OpenSSL's plain block mode: the keystream block
// a counter must give.
QByteArray aesBlock(const QByteArray &key, const QByteArray &block) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // Two blocks of room. With padding off, one sixteen-byte input writes sixteen bytes, and the
    // truncate drops the rest.
    QByteArray out(32, '\0');
    int written = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       nullptr);
    // Padding is off, so no extra block is produced and written equals the input length.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &written,
                      reinterpret_cast<const unsigned char *>(block.constData()), int(block.size()));
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(written);
    return out;
}

TEST(EncryptionServiceTest, CipherFollowsTheCounterModeVectorsFromAnyOffset) {
    // Offset 0 starts at a block boundary, 15 is the last byte of block 0 and 16 is the first byte
    // of block 1. Offset 37 lies five bytes into block 2 (2*16+5), so the cipher must start
    // partway through a block.
    for (const qint64 offset : {0, 15, 16, 37}) {
        SCOPED_TRACE(offset);
        KeystreamCipher cipher(kVectorKey, kVectorCounter, offset);
        // Plain and expected cipher text are cut at the same offset, because the cipher's offset
        // is a position in the whole stream.
        const QByteArray plain = kVectorPlain.mid(offset);
        // In two calls of uneven length: the second goes on where the first stopped.
        QByteArray out = cipher.process(plain.left(5));
        out += cipher.process(plain.mid(5));
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(out.toHex(), kVectorCipher.mid(offset).toHex());
        // The same operation decrypts.
        EXPECT_EQ(KeystreamCipher(kVectorKey, kVectorCounter, offset).process(out), plain);
    }
}

TEST(EncryptionServiceTest, CounterBlocksAddWithCarryAndWrapAt128Bits) {
    struct Row {
        const char *block;
        quint64 index;
        const char *expected;
    };
    // Row two: low bytes 0affff plus 3 give 0b0002, with the carry from ffff moving into 0a. Row
    // five adds 2^64-1 to ff: the low 64 bits become fe and the carry lands in the high half as 1.
    // Row one wraps all 128 bits to zero instead of growing.
    const Row rows[] = {
        {"ffffffffffffffffffffffffffffffff", 1, "00000000000000000000000000000000"},
        {"000000000000000000000000000affff", 3, "000000000000000000000000000b0002"},
        {"00000000000000000000000000000000", 0, "00000000000000000000000000000000"},
        {"0000000000000000ffffffffffffffff", 1, "00000000000000010000000000000000"},
        {"000000000000000000000000000000ff", ~quint64(0), "000000000000000100000000000000fe"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.block);
        EXPECT_EQ(KeystreamCipher::adjustedCounterBlock(hex(row.block), row.index).toHex(), QByteArray(row.expected));
    }

    // The cipher itself wraps: from sixteen FF bytes, block 1 is AES of zero.
    const QByteArray key = downloads_test::patternBytes(32);
    const QByteArray allOnes(16, char(0xff));
    const QByteArray zeros(16, '\0');
    // Offset 16 is block index 1, so the counter wraps to zero. Encrypting zeros leaves the
    // keystream itself, which must equal AES of a zero block.
    EXPECT_EQ(KeystreamCipher(key, allOnes, 16).process(zeros).toHex(), aesBlock(key, zeros).toHex());
    // Offset 0 uses the counter block unchanged, so the keystream is AES of the sixteen FF bytes.
    EXPECT_EQ(KeystreamCipher(key, allOnes, 0).process(zeros).toHex(), aesBlock(key, allOnes).toHex());
}

TEST(EncryptionServiceTest, RandomSlicesDecryptLikeOnePass) {
    const QByteArray key = downloads_test::patternBytes(32, 1);
    const QByteArray counter = downloads_test::patternBytes(16, 2);
    const QByteArray plain = downloads_test::patternBytes(5000, 3);
    // One pass from offset 0 is the reference that every slice is checked against.
    const QByteArray stored = KeystreamCipher(key, counter, 0).process(plain);
    std::mt19937 random(4);
    for (int i = 0; i < 200; ++i) {
        // from lies in 0..4999 and length in 1..5000-from, so each slice is non-empty and ends
        // inside the data. For example, from 4999 allows only length 1.
        const qint64 from = qint64(random() % plain.size());
        const qint64 length = qint64(random() % (plain.size() - from)) + 1;
        // A fresh cipher is made for each slice, started at the slice's offset, as a reader
        // seeking into a file would do.
        KeystreamCipher cipher(key, counter, from);
        ASSERT_EQ(cipher.process(stored.mid(from, length)), plain.mid(from, length)) << from << "+" << length;
    }
}

// Decodes the key text the service left under its store key. A missing entry decodes to an empty
// array.
QByteArray storedKey(const QMap<QString, QString> &entries) {
    return QByteArray::fromBase64(entries.value(EncryptionService::keyStoreKey).toLatin1());
}

// True when a file the service writes is readable with `key`.
bool usesKey(const EncryptionService &service, const QByteArray &key) {
    try {
        // Only a header that the key accepts passes. The per-file test below shows a header from
        // another key raising StoredFileError.
        FileKey(key).cipherAt(service.newFileHeader(), 0);
        return true;
    } catch (const StoredFileError &) {
        return false;
    }
}

TEST(EncryptionServiceTest, InitializeMakesAKeyOnlyWhenTheStoreHasNone) {
    const QString keyText = QString::fromLatin1(downloads_test::patternBytes(32).toBase64());
    const QString ivText = QString::fromLatin1(downloads_test::patternBytes(16).toBase64());
    struct Row {
        const char *name;
        QMap<QString, QString> before;
        bool makesKey;
    };
    const Row rows[] = {
        {"fresh", {}, true},
        {"only the iv", {{QStringLiteral("app_encryption_iv"), ivText}}, true},
        {"only the key", {{QStringLiteral("app_encryption_key"), keyText}}, false},
        {"both",
         {{QStringLiteral("app_encryption_key"), keyText}, {QStringLiteral("app_encryption_iv"), ivText}},
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto store = std::make_shared<InMemorySecureStore>(row.before);
        auto service = std::make_shared<EncryptionService>(store);
        // Before initialize the service has no key, so asking for a cipher throws.
        EXPECT_THROW(service->getCipherAtOffset(QByteArray(32, '\0'), 0), EncryptionStateError);
        runTask(service->initialize());
        ASSERT_TRUE(service->isInitialized());

        const QMap<QString, QString> after = store->entries();
        // The counter block entry is neither used nor written.
        EXPECT_EQ(after.value(QStringLiteral("app_encryption_iv")),
                  row.before.value(QStringLiteral("app_encryption_iv")));
        const QString storedText = after.value(EncryptionService::keyStoreKey);
        if (row.makesKey) {
            // Base64 of 32 bytes is 44 characters: eleven groups of up to three bytes, with the
            // last group padded.
            EXPECT_EQ(storedText.size(), 44);
            EXPECT_EQ(storedKey(after).size(), 32);
        } else {
            // An existing key is kept as its exact text, not decoded and written again.
            EXPECT_EQ(storedText, keyText);
        }
        EXPECT_TRUE(usesKey(*service, storedKey(after)));

        // A later run reads the same key and makes nothing.
        auto nextRun = std::make_shared<EncryptionService>(store);
        // A second service over the same store loads what the first one left, so the store's
        // entries stay as they were.
        runTask(nextRun->initialize());
        EXPECT_EQ(store->entries(), after);
        EXPECT_TRUE(usesKey(*nextRun, storedKey(after)));
        // initialize() again does nothing.
        store->failNext(1);
        EXPECT_NO_THROW(runTask(nextRun->initialize()));
    }
}

TEST(EncryptionServiceTest, AFailedInitializeReplacesNothingAndStaysUnloaded) {
    struct Row {
        const char *name;
        QMap<QString, QString> before;
        bool failRead;
        bool failWrite;
        bool retrySucceeds;
    };
    // Keys one byte short and one byte long. Both rows expect them to be refused on every attempt.
    const QString key31 = QString::fromLatin1(downloads_test::patternBytes(31).toBase64());
    const QString key33 = QString::fromLatin1(downloads_test::patternBytes(33).toBase64());
    const Row rows[] = {
        {"read fails", {}, true, false, true},
        {"write fails", {}, false, true, true},
        {"not base64", {{QStringLiteral("app_encryption_key"), QStringLiteral("not*base64!")}}, false, false, false},
        {"31 bytes", {{QStringLiteral("app_encryption_key"), key31}}, false, false, false},
        {"33 bytes", {{QStringLiteral("app_encryption_key"), key33}}, false, false, false},
        {"empty", {{QStringLiteral("app_encryption_key"), QString()}}, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // SuspendingStore forwards to its inner in-memory store. Rows are seeded and checked
        // there, so seeding does not touch the read and write counters.
        auto store = std::make_shared<downloads_test::SuspendingStore>();
        for (auto it = row.before.cbegin(); it != row.before.cend(); ++it)
            runTask(store->inner.write(it.key(), it.value()));
        // Making the inner store fail once fails the service's first read.
        if (row.failRead) store->inner.failNext(1);
        store->failWrites = row.failWrite;
        auto service = std::make_shared<EncryptionService>(store);

        // Each row fails its first initialize, either at the read, at the write of a new key, or
        // at the check of a stored key.
        EXPECT_ANY_THROW(runTask(service->initialize()));
        EXPECT_FALSE(service->isInitialized());
        // Nothing changes on failure: a bad key is left in place, and a failed write leaves no
        // entry.
        EXPECT_EQ(store->inner.entries(), row.before);
        try {
            service->newFileHeader();
            ADD_FAILURE() << "a header without a key";
        } catch (const EncryptionStateError &error) {
            EXPECT_STREQ(error.what(), "EncryptionService not initialized. Call initialize() first.");
        }

        // Writes are allowed again for the retry. The read failure was used up by failNext.
        store->failWrites = false;
        if (row.retrySucceeds) {
            runTask(service->initialize());
            EXPECT_TRUE(usesKey(*service, storedKey(store->inner.entries())));
        } else {
            // A bad stored key fails again with EncryptionKeyError, and the retry still writes
            // nothing over it.
            EXPECT_THROW(runTask(service->initialize()), EncryptionKeyError);
            EXPECT_EQ(store->inner.entries(), row.before);
        }
    }
}

TEST(EncryptionServiceTest, OverlappingFirstCallsShareOneLoad) {
    auto store = std::make_shared<downloads_test::SuspendingStore>();
    auto service = std::make_shared<EncryptionService>(store);
    // Both start before the store answers the first read.
    auto first = service->initialize();
    auto second = service->initialize();
    // The two calls are awaited in the reverse of the order they started. The counts below show
    // that the second call waited on the first load instead of reading again.
    runTask(std::move(second));
    runTask(std::move(first));
    // One read and one write: the empty store got exactly one new key.
    EXPECT_EQ(store->reads, 1);
    EXPECT_EQ(store->writes, 1);
    EXPECT_TRUE(usesKey(*service, storedKey(store->inner.entries())));

    // A failed shared load fails every waiter; the next call loads anew.
    auto failing = std::make_shared<downloads_test::SuspendingStore>();
    failing->failWrites = true;
    auto other = std::make_shared<EncryptionService>(failing);
    auto a = other->initialize();
    auto b = other->initialize();
    // Both waiters see the write failure of the single shared load.
    EXPECT_THROW(runTask(std::move(a)), SecureStoreError);
    EXPECT_THROW(runTask(std::move(b)), SecureStoreError);
    EXPECT_EQ(failing->writes, 1);
    failing->failWrites = false;
    // The failed load is not kept, so a new call writes again and the count reaches 2.
    runTask(other->initialize());
    EXPECT_EQ(failing->writes, 2);
    EXPECT_TRUE(other->isInitialized());
}

TEST(EncryptionServiceTest, EachFileHasItsOwnCounterAndOnlyItsKeyReadsIt) {
    downloads_test::OfflineHarness h;
    auto service = h.encryption();
    const QByteArray plain = downloads_test::patternBytes(100);
    const QByteArray one = h.stored(plain);
    const QByteArray two = h.stored(plain);
    // The stored size is exactly header plus plain, so the cipher adds no padding or tag.
    ASSERT_EQ(one.size(), FileKey::headerSize + plain.size());
    // Two encryptions of one file differ, and each decrypts to it.
    EXPECT_NE(one.mid(FileKey::headerSize), two.mid(FileKey::headerSize));
    for (const QByteArray &stored : {one, two})
        EXPECT_EQ(service->getCipherAtOffset(stored, 0).process(stored.mid(FileKey::headerSize)), plain);
    // From a plain offset past the header.
    EXPECT_EQ(service->getCipherAtOffset(one, 37).process(one.mid(FileKey::headerSize + 37, 20)), plain.mid(37, 20));

    QByteArray otherVersion = one;
    // Changes byte 4 of the header. The row below expects this to read as an unknown format
    // version.
    otherVersion[4] = 2;
    QByteArray tampered = one;
    tampered[10] = char(tampered[10] ^ 1); // the counter block no longer matches its check
    // A key from another seed, which gives a header that is well formed but belongs to a different
    // key.
    const FileKey otherKey(downloads_test::patternBytes(32, 99));
    struct Row {
        const char *name;
        QByteArray file;
        const char *message;
    };
    const Row rows[] = {
        {"no header", plain, "stored file: not an encrypted download"},
        {"cut header", one.left(FileKey::headerSize - 1), "stored file: shorter than its header"},
        {"empty", QByteArray(), "stored file: shorter than its header"},
        // Told apart before the key check, which would fail as well.
        {"other version", otherVersion, "stored file: unknown format version"},
        {"changed counter block", tampered, "stored file: written under another key"},
        {"other key", otherKey.newFileHeader() + plain, "stored file: written under another key"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            // Each row must be refused with its own message. A normal return means the file was
            // taken as valid.
            service->getCipherAtOffset(row.file, 0);
            ADD_FAILURE() << "read as one of ours";
        } catch (const StoredFileError &error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

} // namespace encryption_service_test
