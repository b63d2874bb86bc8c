#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "core/services/disk_sync.h"
#include "state/providers.h"

// What became of one file write: success, or the failure and why.
struct FileWriteResult {
    bool ok = false;
    QString error; // empty on success

    static FileWriteResult success() { return {true, {}}; }
    static FileWriteResult failure(QString why) { return {false, std::move(why)}; }
};

// Replaces the file at `path` with `bytes` so that a crash leaves either the
// old file or the new one: the missing folders are made 0700, the bytes go to
// a temporary file beside it (0600), which is synced to the disk and renamed
// over the old one. Blocks for as long as the disk takes: call it from a
// SerialFileWriter's job, never from the UI thread. A failed sync fails the
// write and leaves the old file.
FileWriteResult saveFileAtomically(const QString &path, const QByteArray &bytes,
                                   const DiskSync &disk = DiskSync::system());

// Moves a file that could not be read as what it should be to `path` +
// ".corrupt" (replacing an older one there): it is kept for a look, and no
// later start reads it again. A rename, quick enough where the file was
// just read. The new path, or an empty text when the move failed.
QString setFileAside(const QString &path);

// One thread that runs file writes one after another, in the order they were
// queued, so that syncing to a slow disk never holds up the UI thread and a
// later write of a file never lands before an earlier one. Destroying it runs
// every job still queued before its thread stops: nothing queued is dropped.
class SerialFileWriter {
public:
    using Job = std::function<FileWriteResult()>;

    SerialFileWriter();
    ~SerialFileWriter();
    SerialFileWriter(const SerialFileWriter &) = delete;
    SerialFileWriter &operator=(const SerialFileWriter &) = delete;

    // Runs `job` on the writer thread once every job queued before it has
    // run. The task completes on the calling thread, which needs an event
    // loop, with what the job returned (an exception from it is a failure).
    QCoro::Task<FileWriteResult> submit(Job job);
    // submit() of saveFileAtomically(path, bytes).
    QCoro::Task<FileWriteResult> write(QString path, QByteArray bytes);

    // Blocks until every job queued before this call has run.
    void waitUntilIdle();

    std::thread::id threadId() const { return m_thread.get_id(); }

private:
    void enqueue(std::function<void()> work);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

// The run's one writer, shared by the preference store and the remote
// configuration's cache; kept for as long as the container.
extern const state::Provider<std::shared_ptr<SerialFileWriter>> serialFileWriterProvider;
