/*
 * Tests SerialFileWriter, which runs submitted jobs one at a time on its own thread and hands each
 * job's FileWriteResult back to the awaiting coroutine on the caller's thread. WriterGate holds
 * queued jobs back until it is opened, so a test can queue many jobs before any of them runs.
 * Failed writes and thrown exceptions both become results with an error text, and
 * saveFileAtomically is checked through RecordingDiskSync to show that it syncs before the rename.
 * Destroying the writer, or calling waitUntilIdle, lets every queued write finish.
 */
#include "core/services/serial_file_writer.h"
#include "support/writer_test_support.h"

#include "recording_disk_sync.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using norvelanta::test::runTask;

using norvelanta::test::readFile;
using norvelanta::test::WriterGate;

TEST(SerialFileWriterTest, RunsJobsOffTheCallingThreadInTheOrderQueuedAndResumesTheCallerOnItsThread)
{
    SerialFileWriter writer;
    // Holding the writer at the gate means all 200 jobs are queued before the first one runs, so
    // their order comes from the queue and not from timing.
    WriterGate gate(writer);

    // Touched only by the jobs, one at a time.
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::vector<QCoro::Task<FileWriteResult>> tasks;
    for (int i = 0; i < 200; ++i) {
        tasks.push_back(writer.submit([&ran, &threads, i] {
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // Odd jobs succeed and even ones fail with their own number as the error (job 4 fails
            // with "4"), so each result can be matched to its job.
            return i % 2 ? FileWriteResult::success() : FileWriteResult::failure(QString::number(i));
        }));
    }
    gate.open();

    std::vector<FileWriteResult> results;
    std::thread::id resumedOn;
    // Awaits the tasks in submission order inside one coroutine and notes the thread after each
    // resume.
    runTask([](std::vector<QCoro::Task<FileWriteResult>> &tasks, std::vector<FileWriteResult> &results,
               std::thread::id &resumedOn) -> QCoro::Task<> {
        for (auto &task : tasks) {
            results.push_back(co_await std::move(task));
            resumedOn = std::this_thread::get_id();
        }
    }(tasks, results, resumedOn));

    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(ran[std::size_t(i)], i);
        EXPECT_EQ(threads[std::size_t(i)], writer.threadId());
        EXPECT_EQ(results[std::size_t(i)].ok, i % 2 == 1) << i;
        EXPECT_EQ(results[std::size_t(i)].error, i % 2 ? QString() : QString::number(i)) << i;
    }
    // The jobs ran on the writer's thread, yet the awaiting coroutine came back on the test's
    // thread.
    EXPECT_NE(writer.threadId(), std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(SerialFileWriterTest, AFailingWriteTellsItsCallerWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file sits where the first case expects a folder.
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SerialFileWriter writer;

    struct Case {
        const char *name;
        QString path;
        QString reason;
    } cases[] = {
        {"its folder is a file", blocker + QStringLiteral("/config/preferences.json"),
         QStringLiteral("cannot create the folder ") + blocker},
        {"it is a folder", dir.path(), QStringLiteral("cannot write ") + dir.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileWriteResult result = runTask(writer.write(c.path, "{}"));
        EXPECT_FALSE(result.ok);
        // Only the start of the error is fixed, so the writer may add detail after the reason.
        EXPECT_TRUE(result.error.startsWith(c.reason)) << result.error.toStdString();
    }

    // A job that throws yields a failed result carrying the exception's message, and the writer
    // does not stop.
    const FileWriteResult thrown =
        runTask(writer.submit([]() -> FileWriteResult { throw std::runtime_error("the disk is gone"); }));
    EXPECT_FALSE(thrown.ok);
    EXPECT_EQ(thrown.error, QStringLiteral("the disk is gone"));

    // The writer goes on after failures.
    const QString good = dir.filePath(QStringLiteral("a/b/good.json"));
    // The missing folders a and b are created on the way.
    EXPECT_TRUE(runTask(writer.write(good, "{\"ok\": true}")).ok);
    EXPECT_EQ(readFile(good), "{\"ok\": true}");
}

// The new file is synced to the disk before it replaces the old one, so a
// power cut leaves one of them whole; a sync that fails keeps the old one.
TEST(SerialFileWriterTest, TheNewFileIsOnTheDiskBeforeItReplacesTheOldAndAFailedSyncKeepsTheOld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(saveFileAtomically(path, "{\"old\": 1}").ok);

    // Setting finalName lets the recorder see what the final path holds at the moment of the sync.
    RecordingDiskSync disk;
    disk.finalName = path;
    const QByteArray next = "{\"new\": 22}";
    ASSERT_TRUE(saveFileAtomically(path, next, disk).ok);
    std::vector<RecordingDiskSync::Seen> seen = disk.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size, next.size());
    // The final name still held the old content when the sync ran, so the sync came before the
    // rename.
    EXPECT_EQ(seen[0].underFinalName, std::optional<QByteArray>("{\"old\": 1}")) << "synced after the rename";
    EXPECT_EQ(readFile(path), next);

    RecordingDiskSync failing;
    // The recorder reports EIO from its sync, and the text of that error must reach the result.
    failing.error = EIO;
    const FileWriteResult failed = saveFileAtomically(path, "{\"lost\": 3}", failing);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QString::fromLocal8Bit(strerror(EIO)))) << failed.error.toStdString();
    EXPECT_EQ(failing.seen().size(), 1u);
    EXPECT_EQ(readFile(path), next);
    // Nothing of the failed write is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("preferences.json")});
}

TEST(SerialFileWriterTest, DestroyingItFinishesEveryQueuedWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cache.json"));
    auto writer = std::make_unique<SerialFileWriter>();
    WriterGate gate(*writer);
    // The results are dropped, but the writes still run.
    for (int i = 0; i < 50; ++i)
        (void)writer->write(path, QByteArray::number(i));
    EXPECT_FALSE(QFile::exists(path)) << "held behind the gate";

    gate.open();
    // Destruction waits for all 50 queued writes. Since they run in order, the file ends up
    // holding the last one, 49.
    writer.reset();
    EXPECT_EQ(readFile(path), "49");
}

TEST(SerialFileWriterTest, WaitUntilIdleReturnsOnceEverythingQueuedHasRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cache.json"));
    SerialFileWriter writer;
    for (int i = 0; i < 20; ++i)
        (void)writer.write(path, QByteArray::number(i));
    // Blocks until the queue drains, so the file holds the last of the 20 writes, 19.
    writer.waitUntilIdle();
    EXPECT_EQ(readFile(path), "19");
}

} // namespace
