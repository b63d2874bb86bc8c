#pragma once

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "state/providers.h"

class DiskSync;
class EncryptionService;
class FreeSpaceReader;
class QNetworkAccessManager;
namespace state {
class Clock;
}

// A download, or a deletion in the downloads folder, failed. The message
// names the step and the HTTP status or network error, never the address
// (which may carry a signature).
class DownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The downloads folder's disk cannot take the file: known before the
// transfer from the announced length, or met when a write failed.
class NotEnoughSpaceError : public DownloadError {
public:
    NotEnoughSpaceError() : DownloadError("download: not enough space for the file") {}
};

// The server answered with an error status: it refused the file.
class DownloadRefusedError : public DownloadError {
public:
    using DownloadError::DownloadError;
};

// The connection failed or dropped before the whole file came.
class DownloadConnectionError : public DownloadError {
public:
    using DownloadError::DownloadError;
};

// The transfer fell behind the slowest pace a download may keep.
class DownloadTimedOutError : public DownloadError {
public:
    DownloadTimedOutError() : DownloadError("download: timed out, the transfer is too slow") {}
};

// Fetches lesson files into the downloads folder, one folder per course,
// stored encrypted (FileKey's format), and deletes them. It has a network
// client of its own: no interceptors (so no language header or token), no
// idle time-out, at most 5 redirects (to any host: files are often served
// from elsewhere), and a deadline by pace: after a grace period, a transfer
// that has averaged less than minimumBytesPerSecond fails as timed out, so
// a file of announced length L has grace + L / minimumBytesPerSecond at
// most, and one that keeps the pace is never cut. A download holds its
// service until it ends.
//
// A file is written under a hidden temporary name and renamed to its final
// name only after the whole body arrived (as long as announced, when it was),
// so a file at its final name is always complete. A download whose announced
// length (with a margin) does not fit in the free space fails at once with
// NotEnoughSpaceError, as does one whose write meets a full disk; neither
// leaves anything behind. Arguments that would name
// something other than one plain folder or file inside the downloads folder
// are refused with std::invalid_argument before anything is touched.
class DownloadService : public std::enable_shared_from_this<DownloadService> {
public:
    using ProgressCallback = std::function<void(double share)>;

    static constexpr qint64 spaceMargin = 32 * 1024 * 1024;
    static constexpr std::chrono::seconds deadlineGrace{120};
    static constexpr qint64 minimumBytesPerSecond = 8 * 1024;

    // Missing collaborators are made: the real free space, Qt's clock and
    // the real sync to disk.
    DownloadService(std::shared_ptr<EncryptionService> encryption, QString downloadsFolder,
                    std::shared_ptr<const FreeSpaceReader> freeSpace = {}, std::shared_ptr<state::Clock> clock = {},
                    std::shared_ptr<const DiskSync> disk = {});
    ~DownloadService();

    // Lecture id, "_", and the address's last path segment before its last
    // ".", each UTF-16 unit other than A-Z, a-z, 0-9, "_" and "-" made "_".
    static QString generateFileName(const QString &address, const QString &lectureId);

    // The stored file's path, downloadsFolder/courseSlug/fileName; at once,
    // without a request, when that file exists. `onProgress` gets the share
    // received so far, only when the answer announced its length. The address
    // must be http or https.
    QCoro::Task<QString> downloadFile(QString address, QString fileName, QString courseSlug,
                                      ProgressCallback onProgress);

    // Removes the regular file at `path`, which must lie inside the downloads
    // folder; nothing there is not an error, wherever the path points.
    QCoro::Task<void> deleteFile(QString path);
    // Removes the course's folder with everything in it; no folder is not an
    // error.
    QCoro::Task<void> deleteCourseDownloads(QString courseSlug);

    // Removes the hidden temporary files that downloads of an earlier run
    // left in the course folders of `downloadsFolder` (the app was killed):
    // those last written before `runStarted`. A download of this run writes
    // its file after that, so it keeps it. A course folder older than the
    // run and empty once they are gone goes too. Touches no service: safe on
    // a worker. A failure to remove one is logged.
    static void removeStaleParts(const QString &downloadsFolder, const QDateTime &runStarted);

    // The downloads folder, created (0700, as are missing parents) first.
    QString downloadsDir() const;

private:
    std::shared_ptr<EncryptionService> m_encryption;
    QString m_folder;
    std::shared_ptr<const FreeSpaceReader> m_freeSpace;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<const DiskSync> m_disk;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// A new service (with its own client) for each user; a running download keeps
// its instance alive.
extern const state::Provider<std::shared_ptr<DownloadService>> downloadServiceProvider;
