#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/services/serial_file_writer.h"
#include "features/courses/data/pending_watch_time_store.h"

namespace {

struct StoreFolder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("data/pending_watch_time.json"));
    std::shared_ptr<SerialFileWriter> writer = std::make_shared<SerialFileWriter>();

    // A store as the next run opens it, once every write has landed.
    std::unique_ptr<PendingWatchTimeStore> reopened() {
        writer->waitUntilIdle();
        return std::make_unique<PendingWatchTimeStore>(path, writer);
    }
    void put(const QByteArray &bytes) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Seconds are kept by account and course, survive a restart, and are given
// out once: to the account that watched.
TEST(PendingWatchTimeStoreTest, KeepsSecondsPerAccountAcrossARestart) {
    StoreFolder folder;
    {
        PendingWatchTimeStore store(folder.path, folder.writer);
        store.add(7, QStringLiteral("calc"), 12);
        store.add(7, QStringLiteral("calc"), 3);
        store.add(7, QStringLiteral("دورة-1"), 5);
        store.add(9, QStringLiteral("calc"), 40);
        store.add(9, QStringLiteral("calc"), 0);
        store.add(9, QStringLiteral("calc"), -4);
    }
    auto store = folder.reopened();
    EXPECT_EQ(store->seconds(7, QStringLiteral("calc")), 15);
    EXPECT_EQ(store->courses(7), (QStringList{QStringLiteral("calc"), QStringLiteral("دورة-1")}));
    EXPECT_EQ(store->seconds(9, QStringLiteral("calc")), 40);
    EXPECT_TRUE(store->courses(8).isEmpty());

    EXPECT_EQ(store->take(7, QStringLiteral("calc")), 15);
    EXPECT_EQ(store->take(7, QStringLiteral("calc")), 0);
    EXPECT_EQ(store->seconds(9, QStringLiteral("calc")), 40);
    auto again = folder.reopened();
    EXPECT_EQ(again->seconds(7, QStringLiteral("calc")), 0);
    EXPECT_EQ(again->seconds(7, QStringLiteral("دورة-1")), 5);

    // Private to the user, as every file of the data folder.
    const auto groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                               QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(folder.path) & groupOrOthers, QFileDevice::Permissions());
}

// Whatever else is found in its place is not read as counts: a damaged or
// overlong file is set aside, a FIFO or a folder is never opened; the store
// starts empty and works.
TEST(PendingWatchTimeStoreTest, AnythingButOneOfItsFilesStartsItEmpty) {
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"not JSON", "calc=12"},
        {"no accounts", R"({"calc":12})"},
        {"a text count", R"({"accounts":{"7":{"calc":"12"}}})"},
        {"a negative count", R"({"accounts":{"7":{"calc":-3}}})"},
        {"a huge count", R"({"accounts":{"7":{"calc":99999999999999}}})"},
        {"an account that is no number", R"({"accounts":{"seven":{"calc":12}}})"},
        {"too long", QByteArray(R"({"accounts":{"7":{"calc":12}}})") +
                         QByteArray(PendingWatchTimeStore::kMaxFileBytes, ' ')},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        StoreFolder folder;
        folder.put(file.bytes);
        PendingWatchTimeStore store(folder.path, folder.writer);
        EXPECT_EQ(store.seconds(7, QStringLiteral("calc")), 0);
        EXPECT_TRUE(QFileInfo::exists(folder.path + QStringLiteral(".corrupt")));
        store.add(7, QStringLiteral("calc"), 2);
        EXPECT_EQ(folder.reopened()->seconds(7, QStringLiteral("calc")), 2);
    }
    {
        StoreFolder folder;
        folder.put(R"({"accounts":{"7":{"calc":12}}})");
        EXPECT_EQ(PendingWatchTimeStore(folder.path, folder.writer).seconds(7, QStringLiteral("calc")), 12);
    }
    {
        SCOPED_TRACE("a FIFO");
        StoreFolder folder;
        QDir().mkpath(QFileInfo(folder.path).absolutePath());
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path).constData(), 0600), 0);
        PendingWatchTimeStore store(folder.path, nullptr);
        EXPECT_EQ(store.seconds(7, QStringLiteral("calc")), 0);
        EXPECT_TRUE(store.courses(7).isEmpty());
    }
}

// The number of courses kept is bounded; within the bound nothing is lost.
TEST(PendingWatchTimeStoreTest, KeepsAtMostItsBoundOfCourses) {
    StoreFolder folder;
    PendingWatchTimeStore store(folder.path, nullptr);
    for (int i = 0; i < PendingWatchTimeStore::kMaxCourses; ++i)
        store.add(i % 3, QStringLiteral("c%1").arg(i), 1);
    store.add(1, QStringLiteral("one-more"), 5);
    EXPECT_EQ(store.seconds(1, QStringLiteral("one-more")), 0);
    // A course already kept still adds up.
    store.add(1, QStringLiteral("c1"), 5);
    EXPECT_EQ(store.seconds(1, QStringLiteral("c1")), 6);
    EXPECT_EQ(store.take(0, QStringLiteral("c0")), 1);
    store.add(1, QStringLiteral("one-more"), 5);
    EXPECT_EQ(store.seconds(1, QStringLiteral("one-more")), 5);
}

} // namespace
