/*
 * Free functions that act on a downloaded lesson for the UI: opening it through the app router,
 * and starting a course or lesson removal. The removal runs as a coroutine that nobody awaits.
 * dlaRemoveDetached catches every exception from the DownloadsNotifier call and logs it, so a
 * failed removal shows only in the log.
 */
#include "features/profile/presentation/downloaded_lesson_actions.h"

#include <QCoroTask>

#include "core/routes/app_router.h"
#include "core/services/downloads_folder.h"
#include "core/utils/logger.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/profile/models/downloaded_course.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "state/container.h"

namespace {

// Runs on, detached; its exception never leaves it.
QCoro::Task<> dlaRemoveDetached(state::Container *container, QString courseSlug, std::optional<qint64> lectureId) {
    try {
        DownloadsNotifier &downloads = container->notifier(downloadsNotifierProvider);
        if (lectureId)
            co_await downloads.removeDownloadedLesson(courseSlug, *lectureId);
        else
            co_await downloads.removeDownloadedCourse(courseSlug);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("Removing a download failed: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        Logger::e(QStringLiteral("Removing a download failed"));
    }
}

} // namespace

// The file check only logs; the lesson's screen is pushed in every case with the stored path.
void openDownloadedLesson(state::Container &container, const DownloadedLesson &lesson) {
    // A file that cannot be read here still opens its screen, which tells
    // the learner so (and offers to delete it), as it does a damaged file.
    if (regularFileInside(container.read(downloadsFolderProvider), lesson.localPath).isEmpty())
        Logger::i(QStringLiteral("downloads: lecture %1's file cannot be read on this device").arg(lesson.lectureId));
    auto router = container.read(appRouterProvider);
    // Any type other than exactly "video" goes to the attachment preview; the video player gets no
    // second argument.
    if (lesson.type == QStringLiteral("video"))
        (void)router->push(QStringLiteral("/course_video_player"), CourseVideoPlayerArgs{lesson.localPath, std::nullopt});
    else
        (void)router->push(QStringLiteral("/course_attachment_preview"),
                           CourseAttachmentPreviewArgs{lesson.localPath, lesson.title});
}

// The returned task is dropped unawaited, so the removal goes on without the caller.
void startRemovingDownloadedCourse(state::Container &container, const QString &courseSlug) {
    (void)dlaRemoveDetached(&container, courseSlug, std::nullopt);
}

void startRemovingDownloadedLesson(state::Container &container, const QString &courseSlug, qint64 lectureId) {
    (void)dlaRemoveDetached(&container, courseSlug, lectureId);
}
