#pragma once

// What the tests of the encryption service, the download service and the
// stream server share: a container over an in-memory secure store and a
// downloads folder of the test's own, and stored files made with its key.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "core/providers/storage_providers.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/services/free_space.h"
#include "recording_disk_sync.h"
#include "core/services/in_memory_secure_store.h"
#include "state/clock.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/run_task.h"

namespace downloads_test {

// `n` bytes of a fixed pseudo-random sequence.
inline QByteArray patternBytes(qsizetype n, unsigned seed = 7) {
    std::mt19937 random(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random() & 0xff);
    return bytes;
}

// The permission bits of `path` (0700 and the like).
inline unsigned modeOf(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return ~0u;
    return info.st_mode & 07777;
}

inline QByteArray readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("test: cannot write " + path.toStdString());
}

// A secure store that suspends on every operation (as the platform's does)
// and counts them; `failWrites` makes writes throw.
class SuspendingStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        auto value = co_await inner.read(key);
        co_return value;
    }
    QCoro::Task<void> write(QString key, QString value) override {
        ++writes;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (failWrites) throw SecureStoreError(QStringLiteral("test: write refused"));
        co_await inner.write(key, value);
    }
    QCoro::Task<void> remove(QString key) override { co_await inner.remove(key); }

    InMemorySecureStore inner;
    int reads = 0;
    int writes = 0;
    bool failWrites = false;
};

// A disk of `free` bytes (unknown when empty), whatever the folder.
class FakeFreeSpace final : public FreeSpaceReader {
public:
    std::optional<qint64> bytesFree(const QString &folder) const override {
        askedFor = folder;
        return free;
    }
    std::optional<qint64> free;
    mutable QString askedFor;
};

struct OfflineHarness {
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    QString downloads = dir.path() + QStringLiteral("/data/downloads");
    // Time moves only when a test moves it: no download's deadline comes.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<FakeFreeSpace> freeSpace = std::make_shared<FakeFreeSpace>();
    // Syncs for real and records each sync.
    std::shared_ptr<RecordingDiskSync> disk = std::make_shared<RecordingDiskSync>();
    state::Container container{{
        secureStoreProvider.overrideWithValue(store),
        downloadsFolderProvider.overrideWithValue(downloads),
        state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock)),
        freeSpaceReaderProvider.overrideWithValue(std::static_pointer_cast<const FreeSpaceReader>(freeSpace)),
        diskSyncProvider.overrideWithValue(std::static_pointer_cast<const DiskSync>(disk)),
    }};

    std::shared_ptr<EncryptionService> encryption() {
        auto service = container.read(encryptionServiceProvider);
        norvelanta::test::runTask(service->initialize());
        return service;
    }

    // The stored form of `plain`, as a download writes it.
    QByteArray stored(const QByteArray &plain) {
        auto service = encryption();
        const QByteArray header = service->newFileHeader();
        return header + service->getCipherAtOffset(header, 0).process(plain);
    }

    // Stores `plain` at downloads/relative and returns the full path.
    QString storeFile(const QString &relative, const QByteArray &plain) {
        const QString path = downloads + u'/' + relative;
        writeFile(path, stored(plain));
        return path;
    }

    // The plain bytes of the stored file at `path`.
    QByteArray decrypted(const QString &path) {
        const QByteArray bytes = readAll(path);
        if (bytes.size() < FileKey::headerSize) throw StoredFileError("test: no header");
        return encryption()->getCipherAtOffset(bytes, 0).process(QByteArrayView(bytes).sliced(FileKey::headerSize));
    }
};

} // namespace downloads_test
