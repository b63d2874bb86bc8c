#include "core/services/download_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "core/api/reply_deadline.h"
#include "core/api/reply_finished.h"
#include "core/services/disk_sync.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/services/file_key.h"
#include "core/services/free_space.h"
#include "core/services/keystream_cipher.h"
#include "core/services/private_folder.h"
#include "core/utils/logger.h"
#include "state/clock.h"
#include "state/clock_provider.h"

namespace {

constexpr qint64 kDownloadChunk = 64 * 1024;

QUrl checkedAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw std::invalid_argument("download: the address is not an http or https address");
    return url;
}

void checkSegment(const QString &name, const char *what) {
    if (!isPlainSegment(name))
        throw std::invalid_argument(std::string("download: the ") + what + " does not name one entry of its folder");
}

// "content-length" as a decimal integer, or -1.
qint64 announcedLength(const QNetworkReply &reply) {
    const QByteArray text = reply.rawHeader("content-length").trimmed();
    if (text.isEmpty()) return -1;
    for (const char c : text)
        if (c < '0' || c > '9') return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

int statusOf(const QNetworkReply &reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

bool isOutOfSpace(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) return true;
#endif
    return error == ENOSPC || error == EFBIG;
}

// One transfer: the body goes through the cipher into a hidden file beside
// the target, opened only once a successful answer has come and its
// announced length has been found to fit.
class Transfer {
public:
    Transfer(QString partPath, QByteArray header, KeystreamCipher cipher, DownloadService::ProgressCallback onProgress,
             std::function<void(qint64 announced)> checkRoom)
        : m_part(std::move(partPath)), m_header(std::move(header)), m_cipher(std::move(cipher)),
          m_onProgress(std::move(onProgress)), m_checkRoom(std::move(checkRoom)) {}

    ~Transfer() { discard(); }

    // Takes what the reply has; a failure is kept and ends the reply.
    void take(QNetworkReply &reply) {
        if (m_failure || !isSuccess(statusOf(reply))) return;
        try {
            readAnnouncedLength(reply);
            openPart();
            while (reply.bytesAvailable() > 0) {
                QByteArray chunk = reply.read(kDownloadChunk);
                if (chunk.isEmpty()) break;
                m_cipher.process(chunk.constData(), chunk.size(), chunk.data());
                writeAll(chunk);
                m_received += chunk.size();
                if (m_total > 0 && m_onProgress) m_onProgress(double(m_received) / double(m_total));
            }
        } catch (...) {
            fail(std::current_exception(), reply);
        }
    }

    // Keeps `failure` as the transfer's end and ends the reply. The
    // download resumes on a later turn (ReplyFinished), so the reply may be
    // ended from inside its own signals.
    void fail(std::exception_ptr failure, QNetworkReply &reply) {
        if (m_failure) return;
        m_failure = std::move(failure);
        if (!reply.isFinished()) reply.abort();
    }

    // Kept as the transfer's end when the pace deadline ends the reply.
    void timedOut() {
        if (!m_failure) m_failure = std::make_exception_ptr(DownloadTimedOutError());
    }

    void rethrowFailure() const {
        if (m_failure) std::rethrow_exception(m_failure);
    }

    qint64 received() const { return m_received; }

    // After the reply finished cleanly: closes the file and checks its
    // length. On a failure the destructor removes the file.
    void complete(QNetworkReply &reply, const DiskSync &disk) {
        take(reply);
        rethrowFailure();
        readAnnouncedLength(reply);
        openPart(); // an empty body still gives a (header-only) file
        // Qt 6.4 may finish a reply whose connection closed mid-body as if
        // it were complete; the announced length is what tells.
        if (m_total >= 0 && m_received != m_total)
            throw DownloadConnectionError("download: the body is shorter or longer than announced");
        if (!m_file.flush()) throw DownloadError("download: cannot write the file");
        // On the disk before it is renamed into place and listed: a power cut
        // must not leave a short file under the final name.
        syncToDisk(disk);
        m_file.close();
    }

    // Moves the complete file to `target`; false when a complete stored file
    // is there already (another download of it finished first).
    bool moveTo(const QString &target) {
        if (QFile::rename(m_part, target)) {
            m_moved = true;
            return true;
        }
        const QFileInfo there(target);
        if (there.isFile() && !there.isSymLink() && there.size() >= FileKey::headerSize) return false;
        throw DownloadError("download: cannot move the file to its name");
    }

    void discard() {
        if (m_moved || !m_opened) return;
        m_file.close();
        QFile::remove(m_part);
        m_opened = false;
    }

private:
    void readAnnouncedLength(const QNetworkReply &reply) {
        if (m_total != -2) return;
        m_total = announcedLength(reply);
        if (m_total >= 0) m_checkRoom(m_total);
    }

    void openPart() {
        if (m_opened) return;
        m_file.setFileName(m_part);
        // Unbuffered: each write reaches the disk here, where its failure is
        // seen with its cause.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                         QFile::ReadOwner | QFile::WriteOwner)) {
            if (m_file.error() == QFileDevice::ResourceError) throw NotEnoughSpaceError();
            throw DownloadError("download: cannot create the file (" + m_file.errorString().toStdString() + ")");
        }
        m_opened = true;
        writeAll(m_header);
    }

    void syncToDisk(const DiskSync &disk) {
        if (const int error = disk.sync(m_file.handle()); error != 0) {
            if (isOutOfSpace(error)) throw NotEnoughSpaceError();
            throw DownloadError("download: cannot write the file (" + std::string(strerror(error)) + ")");
        }
    }

    void writeAll(const QByteArray &bytes) {
#ifdef Q_OS_UNIX
        const char *data = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(m_file.handle(), data, size_t(left));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                const int error = written < 0 ? errno : ENOSPC;
                if (isOutOfSpace(error)) throw NotEnoughSpaceError();
                throw DownloadError("download: cannot write the file (" + std::string(strerror(error)) + ")");
            }
            data += written;
            left -= written;
        }
#else
        if (m_file.write(bytes) != bytes.size()) {
            if (m_file.error() == QFileDevice::ResourceError) throw NotEnoughSpaceError();
            throw DownloadError("download: cannot write the file (" + m_file.errorString().toStdString() + ")");
        }
#endif
    }

    QString m_part;
    QByteArray m_header;
    KeystreamCipher m_cipher;
    DownloadService::ProgressCallback m_onProgress;
    std::function<void(qint64)> m_checkRoom;
    QFile m_file;
    bool m_opened = false;
    bool m_moved = false;
    qint64 m_total = -2; // not read yet
    qint64 m_received = 0;
    std::exception_ptr m_failure;
};

std::string networkErrorName(QNetworkReply::NetworkError error) {
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name != nullptr ? name : std::to_string(int(error));
}

} // namespace

DownloadService::DownloadService(std::shared_ptr<EncryptionService> encryption, QString downloadsFolder,
                                 std::shared_ptr<const FreeSpaceReader> freeSpace, std::shared_ptr<state::Clock> clock,
                                 std::shared_ptr<const DiskSync> disk)
    : m_encryption(std::move(encryption)), m_folder(std::move(downloadsFolder)),
      m_freeSpace(freeSpace ? std::move(freeSpace) : std::make_shared<const FreeSpaceReader>()),
      m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>()),
      m_disk(disk ? std::move(disk) : std::make_shared<const DiskSync>()),
      m_network(std::make_unique<QNetworkAccessManager>()) {
    // Any host, as file servers and CDNs hand over elsewhere; never from
    // https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setTransferTimeout(0);
}

DownloadService::~DownloadService() = default;

QString DownloadService::generateFileName(const QString &address, const QString &lectureId) {
    const QUrl url(address);
    // Split before decoding, so that an encoded "/" stays inside its segment.
    QString path = url.path(QUrl::FullyEncoded);
    QString segment = QStringLiteral("file");
    if (!path.isEmpty() && path != QLatin1String("/")) {
        if (path.startsWith(u'/')) path.remove(0, 1);
        segment = QUrl::fromPercentEncoding(path.split(u'/').last().toUtf8());
    }
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot >= 0) segment.truncate(dot);

    QString name = lectureId + u'_' + segment;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        const bool kept =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!kept) c = u'_';
    }
    return name;
}

QString DownloadService::downloadsDir() const {
    if (!makePrivateFolder(m_folder)) throw DownloadError("download: cannot create the downloads folder");
    return m_folder;
}

QCoro::Task<QString> DownloadService::downloadFile(QString address, QString fileName, QString courseSlug,
                                                   ProgressCallback onProgress) {
    const auto self = shared_from_this();
    const QUrl url = checkedAddress(address);
    checkSegment(courseSlug, "course slug");
    checkSegment(fileName, "file name");

    const QString courseFolder = downloadsDir() + u'/' + courseSlug;
    if (!makePrivateFolder(courseFolder)) throw DownloadError("download: cannot create the course folder");
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    if (QFileInfo(courseFolder).isSymLink() || QFileInfo(courseFolder).canonicalFilePath() != root + u'/' + courseSlug)
        throw DownloadError("download: the course folder is not a folder of the downloads folder");
    const QString target = courseFolder + u'/' + fileName;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) co_return target;

    co_await m_encryption->initialize();
    QByteArray header = m_encryption->newFileHeader();
    KeystreamCipher cipher = m_encryption->getCipherAtOffset(header, 0);
    const QString partPath = courseFolder + u'/' + u'.' + fileName + u'.' +
                             QString::fromLatin1(secureRandomBytes(6).toHex()) + QStringLiteral(".part");
    const std::shared_ptr<const FreeSpaceReader> freeSpace = m_freeSpace;
    auto checkRoom = [freeSpace, courseFolder](qint64 announced) {
        const std::optional<qint64> free = freeSpace->bytesFree(courseFolder);
        if (free && *free < announced + FileKey::headerSize + spaceMargin) throw NotEnoughSpaceError();
    };
    Transfer transfer(partPath, std::move(header), std::move(cipher), std::move(onProgress), checkRoom);

    QNetworkRequest request(url);
    // The announced length is then the length of the body as stored.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = m_network->get(request);
    const QPointer<QNetworkReply> guard(reply);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&transfer, reply] { transfer.take(*reply); });

    // The pace: after the grace period, the bytes received so far earn the
    // time the transfer may have taken; behind it, the transfer ends as timed
    // out. The deadline stops when the reply finishes, so a whole file is
    // never failed while the download resumes.
    ReplyDeadline pace(reply, m_clock, [&transfer] { transfer.timedOut(); },
                       [&transfer](std::chrono::milliseconds sinceSet) {
                           return std::chrono::milliseconds(deadlineGrace) +
                                  std::chrono::milliseconds(transfer.received() * 1000 / minimumBytesPerSecond) -
                                  sinceSet;
                       });
    pace.set(deadlineGrace);

    // Resumed on a later turn, outside the reply's calls: the end of this
    // download, with maybe that of the service and its client (which takes
    // the reply), must not come from inside them.
    ReplyFinished finished(reply);
    co_await finished;
    if (!guard) throw DownloadError("download: the transfer was cancelled");
    reply->deleteLater();
    QObject::disconnect(reply, &QNetworkReply::readyRead, nullptr, nullptr);

    const int status = statusOf(*reply);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError || !isSuccess(status)) {
        transfer.discard();
        transfer.rethrowFailure(); // ours (a write failed) ended the reply
        if (status != 0 && !isSuccess(status))
            throw DownloadRefusedError("download: the server answered HTTP " + std::to_string(status));
        throw DownloadConnectionError("download: the transfer failed (" + networkErrorName(error) + ")");
    }
    transfer.complete(*reply, *m_disk);
    if (!transfer.moveTo(target)) {
        // Another download of the same file finished first.
        transfer.discard();
    }
    co_return target;
}

void DownloadService::removeStaleParts(const QString &downloadsFolder, const QDateTime &runStarted) {
    const QDir root(downloadsFolder);
    if (!root.exists()) return;
    const auto folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &folder : folders) {
        const QDir course(folder.absoluteFilePath());
        // Read before anything goes: removing a file makes the folder new.
        const bool folderStale = folder.lastModified() < runStarted;
        const auto parts = course.entryInfoList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &part : parts) {
            if (part.isSymLink() || !part.isFile() || part.lastModified() >= runStarted) continue;
            if (!QFile::remove(part.absoluteFilePath()))
                Logger::e(QStringLiteral("downloads: cannot remove a stale temporary file"));
        }
        // A course folder a killed download left with nothing in it is listed
        // nowhere. rmdir takes only an empty folder; one made or written by
        // this run is newer and stays.
        if (folderStale && course.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
            !root.rmdir(folder.fileName()))
            Logger::e(QStringLiteral("downloads: cannot remove an empty course folder"));
    }
}

QCoro::Task<void> DownloadService::deleteFile(QString path) {
    const QString root = QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath());
    const QFileInfo entry(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // A stale entry (its file gone, or the data folder moved) has nothing to
    // remove, wherever it points.
    if (!entry.exists() && !entry.isSymLink()) co_return;
    if (!entry.absoluteFilePath().startsWith(root + u'/'))
        throw std::invalid_argument("delete: the path is not inside the downloads folder");
    // The entry itself must be a regular file, and no linked folder on the
    // way may lead out of the downloads folder.
    if (entry.isSymLink() || regularFileInside(m_folder, entry.absoluteFilePath()).isEmpty())
        throw std::invalid_argument("delete: the path is not a regular file inside the downloads folder");
    if (!QFile::remove(entry.absoluteFilePath())) throw DownloadError("delete: cannot remove the file");
}

QCoro::Task<void> DownloadService::deleteCourseDownloads(QString courseSlug) {
    checkSegment(courseSlug, "course slug");
    const QString folder = m_folder + u'/' + courseSlug;
    const QFileInfo entry(folder);
    if (!entry.exists() && !entry.isSymLink()) co_return;
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    if (entry.isSymLink() || !entry.isDir() || entry.canonicalFilePath() != root + u'/' + courseSlug)
        throw std::invalid_argument("delete: the course entry is not a folder of the downloads folder");
    if (!QDir(folder).removeRecursively()) throw DownloadError("delete: cannot remove the course folder");
}

const state::Provider<std::shared_ptr<DownloadService>> downloadServiceProvider([](state::Ref ref) {
    return std::make_shared<DownloadService>(ref.read(encryptionServiceProvider), ref.read(downloadsFolderProvider),
                                             ref.read(freeSpaceReaderProvider), ref.read(state::clockProvider),
                                             ref.read(diskSyncProvider));
});
