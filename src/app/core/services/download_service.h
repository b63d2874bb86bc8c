#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>

#include "state/providers.h"

class EncryptionService;
class QNetworkAccessManager;

// A download, or a deletion in the downloads folder, failed. The message
// names the step and the HTTP status or network error, never the address
// (which may carry a signature).
class DownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fetches lesson files into the downloads folder, one folder per course,
// stored encrypted (FileKey's format), and deletes them. It has a network
// client of its own: no interceptors (so no language header or token), no
// time-outs, at most 5 redirects. A download holds its service until it ends.
//
// A file is written under a hidden temporary name and renamed to its final
// name only after the whole body arrived (as long as announced, when it was),
// so a file at its final name is always complete. Arguments that would name
// something other than one plain folder or file inside the downloads folder
// are refused with std::invalid_argument before anything is touched.
class DownloadService : public std::enable_shared_from_this<DownloadService> {
public:
    using ProgressCallback = std::function<void(double share)>;

    DownloadService(std::shared_ptr<EncryptionService> encryption, QString downloadsFolder);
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
    // folder; nothing there is not an error.
    QCoro::Task<void> deleteFile(QString path);
    // Removes the course's folder with everything in it; no folder is not an
    // error.
    QCoro::Task<void> deleteCourseDownloads(QString courseSlug);

    // The downloads folder, created (0700, as are missing parents) first.
    QString downloadsDir() const;

private:
    std::shared_ptr<EncryptionService> m_encryption;
    QString m_folder;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// A new service (with its own client) for each user; a running download keeps
// its instance alive.
extern const state::Provider<std::shared_ptr<DownloadService>> downloadServiceProvider;
