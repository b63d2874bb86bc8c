/*
 * Links a lesson file that failed to open back to its entry in the downloads list, and deletes it
 * through that list's notifier. listedDownloadAt matches entries by cleaned path.
 * deleteListedDownload awaits the notifier's removal and turns any exception into a logged false.
 * unreadableDownloadDeleter wraps both into a callback that starts the deletion and reports the
 * result to done.
 */
#include "features/courses/presentation/widgets/listed_download.h"

#include <exception>
#include <utility>

#include <QDir>

#include "core/api/error_handler.h"
#include "core/utils/logger.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "state/container.h"

std::optional<ListedDownload> listedDownloadAt(state::Container &container, const QString &path) {
    // Both sides go through cleanPath, so "a//b/./c" matches "a/b/c"; lessons with an empty
    // localPath are skipped.
    const QString wanted = QDir::cleanPath(path);
    for (const DownloadedCourse &course : container.read(downloadsNotifierProvider))
        for (const DownloadedLesson &lesson : course.lessons)
            if (!lesson.localPath.isEmpty() && QDir::cleanPath(lesson.localPath) == wanted)
                return ListedDownload{course.courseSlug, lesson.lectureId, lesson.title};
    return std::nullopt;
}

QCoro::Task<bool> deleteListedDownload(state::Container *container, ListedDownload download) {
    try {
        QCoro::Task<> removing =
            container->notifier(downloadsNotifierProvider).removeDownloadedLesson(download.courseSlug, download.lectureId);
        co_await std::move(removing);
        co_return true;
    } catch (...) {
        Logger::e(QStringLiteral("Deleting an unreadable download failed: %1")
                      .arg(errorMessage(std::current_exception())));
    }
    co_return false;
}

namespace {

QCoro::Task<> deleteThenTell(state::Container *container, ListedDownload download,
                             std::function<void(bool)> done) {
    QCoro::Task<bool> deleting = deleteListedDownload(container, download);
    const bool deleted = co_await std::move(deleting);
    if (done) done(deleted);
}

} // namespace

std::function<void()> unreadableDownloadDeleter(state::Container &container, LessonSourceOutcome outcome,
                                                const std::optional<QString> &source,
                                                std::function<void(bool deleted)> done) {
    // Only an unreadable file with a known source that is also a listed download yields a deleter;
    // every other case gives an empty function.
    if (outcome != LessonSourceOutcome::unreadableFile || !source) return {};
    const std::optional<ListedDownload> listed = listedDownloadAt(container, *source);
    if (!listed) return {};
    state::Container *shared = &container;
    // The task is started but not awaited; the lambda holds its own copies of the download and
    // done, and holds the container only by pointer.
    return [shared, download = *listed, done = std::move(done)] { (void)deleteThenTell(shared, download, done); };
}
