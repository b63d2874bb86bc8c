/*
 * Runs file writes on one worker thread that drains a FIFO queue, and provides the atomic-replace
 * and set-aside helpers that the jobs use. submit() wraps a job so that its result or exception
 * lands in a QPromise, queues it, and returns a task that awaits the matching QFuture. The worker
 * pops each job under the mutex but runs it without the lock, so callers can queue more while a
 * slow sync is in progress. The stop flag ends the worker only once the queue is empty.
 */
#include "core/services/serial_file_writer.h"

#include <cstring>
#include <exception>
#include <future>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QSaveFile>

#include <qcoro/qcorofuture.h>

#include "core/services/disk_sync.h"
#include "core/services/private_folder.h"

namespace {

// Turns the QFuture into a QCoro task, so submit() can return a task before the job has run.
QCoro::Task<FileWriteResult> awaitResult(QFuture<FileWriteResult> future) {
    co_return co_await future;
}

} // namespace

QString setFileAside(const QString &path) {
    const QString aside = path + QStringLiteral(".corrupt");
    // QFile::rename does not replace an existing file, so an older set-aside copy is removed
    // first.
    QFile::remove(aside);
    return QFile::rename(path, aside) ? aside : QString();
}

FileWriteResult saveFileAtomically(const QString &path, const QByteArray &bytes, const DiskSync &disk) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateFolder(folder))
        return FileWriteResult::failure(QStringLiteral("cannot create the folder %1").arg(folder));
    // QSaveFile writes beside the file and renames it into place. It is on
    // the disk before it gets the name: QSaveFile's own sync ignores a
    // failure, which must keep the old file instead.
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded, and the owner-only permissions are set
    // on the temporary file before any byte is written.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                         file.write(bytes) == bytes.size() && file.flush();
    // Stays 0 when nothing was written, so the message below then takes QSaveFile's own error
    // text.
    const int syncError = written ? disk.sync(file.handle()) : 0;
    if (written && syncError == 0 && file.commit()) return FileWriteResult::success();
    const QString why = QStringLiteral("cannot write %1 (%2)")
                            .arg(path, syncError != 0 ? QString::fromLocal8Bit(strerror(syncError)) : file.errorString());
    // Drops the temporary file and leaves the file at path as it was.
    file.cancelWriting();
    return FileWriteResult::failure(why);
}

// m_thread is the last member, so the mutex, queue and flag are built before run() starts using
// them.
SerialFileWriter::SerialFileWriter() : m_thread([this] { run(); }) {}

SerialFileWriter::~SerialFileWriter() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so the worker cannot miss it between checking its predicate and going
        // to sleep.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

QCoro::Task<FileWriteResult> SerialFileWriter::submit(Job job) {
    // A QFuture hands the result back: awaiting it resumes the caller on its
    // own thread.
    auto promise = std::make_shared<QPromise<FileWriteResult>>();
    QFuture<FileWriteResult> future = promise->future();
    promise->start();
    // The promise is shared by pointer because std::function needs a copyable callable and
    // QPromise can only be moved.
    enqueue([promise, job = std::move(job)] {
        FileWriteResult result;
        try {
            result = job();
        } catch (const std::exception &error) {
            result = FileWriteResult::failure(QString::fromUtf8(error.what()));
        } catch (...) {
            result = FileWriteResult::failure(QStringLiteral("the write failed"));
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    return awaitResult(std::move(future));
}

QCoro::Task<FileWriteResult> SerialFileWriter::write(QString path, QByteArray bytes) {
    return submit([path = std::move(path), bytes = std::move(bytes)] { return saveFileAtomically(path, bytes); });
}

void SerialFileWriter::waitUntilIdle() {
    // On the writer thread the marker job could never run while this call blocks, so waiting there
    // would deadlock.
    if (std::this_thread::get_id() == m_thread.get_id()) return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> reached = done->get_future();
    // Queued behind every earlier job, so its promise is set only after all of them have run.
    enqueue([done] { done->set_value(); });
    reached.wait();
}

void SerialFileWriter::enqueue(std::function<void()> work) {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialFileWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Stopping still runs what is queued.
        if (m_queue.empty()) return;
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        // Jobs run unlocked, so enqueue() from other threads does not wait behind a slow write.
        lock.unlock();
        work();
        // Destroys the job's captures, such as the shared promise, before the lock is taken again.
        work = nullptr;
        lock.lock();
    }
}

const state::Provider<std::shared_ptr<SerialFileWriter>> serialFileWriterProvider(
    [](state::Ref) { return std::make_shared<SerialFileWriter>(); }, state::Disposal::KeepAlive);
