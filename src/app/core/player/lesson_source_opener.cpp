/*
 * Opens a lesson's source through the caller's open function and classifies how the attempt ended.
 * A stored file's path first goes through the loopback stream server, which is started on each
 * request, while a web address is passed as it stands. Each call to open takes a new request
 * number, and after every wait it checks that the opener still exists and that the number is still
 * the latest. If not, it returns superseded without touching the opener's state. When opening
 * fails, storedFileUnreadable helps decide whether the file itself is beyond use.
 */
#include "core/player/lesson_source_opener.h"

#include <exception>
#include <utility>

#include <QFile>

#include "core/player/media_source.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/services/local_stream_server.h"
#include "core/utils/logger.h"
#include "state/container.h"

LessonSourceOpener::LessonSourceOpener(state::Container &container, OpenFunction open,
                                       std::function<bool()> moduleMissing)
    : m_container(container), m_open(std::move(open)), m_moduleMissing(std::move(moduleMissing)) {}

QCoro::Task<LessonSourceOutcome> LessonSourceOpener::open(QString source,
                                                          std::optional<std::chrono::milliseconds> start) {
    // The weak copy lets a resumed coroutine see that the opener was destroyed; latest reads
    // m_request only after that check.
    const std::weak_ptr<int> alive = m_alive;
    const std::uint64_t request = ++m_request;
    m_busy = true;
    auto latest = [&] { return !alive.expired() && m_request == request; };
    // Superseded paths skip this on purpose. For example, request 1 waits, request 2 sets
    // m_request to 2, then request 1 resumes and returns without clearing m_busy, which now
    // belongs to request 2.
    auto end = [&](LessonSourceOutcome outcome) {
        m_busy = false;
        return outcome;
    };

    if (m_moduleMissing && m_moduleMissing()) co_return end(LessonSourceOutcome::moduleMissing);

    QString playable = source;
    const bool stored = !isWebAddress(source);
    if (stored) {
        std::shared_ptr<LocalStreamServer> server = m_container.read(localStreamServerProvider);
        bool started = true;
        try {
            QCoro::Task<void> starting = server->start();
            co_await std::move(starting);
        } catch (const std::exception &error) {
            Logger::e(QStringLiteral("LessonSourceOpener: the stream server did not start: %1")
                          .arg(QString::fromUtf8(error.what())));
            started = false;
        }
        // Checked before the start result, so an older request reports superseded rather than
        // failed.
        if (!latest()) co_return LessonSourceOutcome::superseded;
        if (!started) co_return end(LessonSourceOutcome::failed);
        playable = server->streamUrl(source);
    }

    QCoro::Task<bool> opening = m_open(playable, start);
    const bool opened = co_await std::move(opening);
    if (!latest()) co_return LessonSourceOutcome::superseded;
    if (opened) co_return end(LessonSourceOutcome::opened);
    // A stored file reaches the player from this machine: once the key it is
    // served with is loaded, a file that still cannot be opened is damaged
    // (cut short, say), and only a new download helps. Without the key the
    // file is not judged by its content.
    const bool unreadable = stored && (m_container.read(encryptionServiceProvider)->isInitialized() ||
                                       storedFileUnreadable(m_container, source));
    // A web address that fails always ends as failed.
    co_return end(unreadable ? LessonSourceOutcome::unreadableFile : LessonSourceOutcome::failed);
}

bool storedFileUnreadable(state::Container &container, const QString &path) {
    const QString file = regularFileInside(container.read(downloadsFolderProvider), path);
    if (file.isEmpty()) return true;
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly)) return true;
    const QByteArray header = stored.read(FileKey::headerSize);
    // A file too short for a header is judged unreadable even before the key is loaded.
    if (header.size() < FileKey::headerSize) return true;
    const std::shared_ptr<EncryptionService> encryption = container.read(encryptionServiceProvider);
    if (!encryption->isInitialized()) return false;
    try {
        (void)encryption->getCipherAtOffset(header, 0);
        return false;
    } catch (const StoredFileError &) {
        return true;
    }
}
