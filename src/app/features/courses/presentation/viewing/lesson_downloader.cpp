/*
 * Runs one lesson download from check to listing. A lecture that is already listed, or that
 * already has a progress entry, starts nothing. Otherwise the method creates a progress entry at
 * zero, calls onStarted, and awaits DownloadService::downloadFile while a callback feeds progress
 * shares into the progress notifier. On success the file is recorded as a DownloadedLesson under
 * the account read before the transfer. Each known transfer error maps to its own outcome and any
 * other exception maps to failed. The progress entry is removed at the end whatever the result,
 * unless the container is gone.
 */
#include "features/courses/presentation/viewing/lesson_downloader.h"

#include "core/api/error_handler.h"
#include "core/services/download_service.h"
#include "core/utils/logger.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "features/profile/presentation/downloads_notifier.h"

// KeepAlive keeps the single downloader even when no screen reads it, so a running download keeps
// its owner after the viewer closes.
const state::Provider<std::shared_ptr<LessonDownloader>> lessonDownloaderProvider(
    [](state::Ref ref) { return std::make_shared<LessonDownloader>(ref); }, state::Disposal::KeepAlive);

QCoro::Task<LessonDownloadOutcome> LessonDownloader::download(LessonDownloadRequest request,
                                                              std::function<void()> onStarted)
{
    // The reference, not this object, is checked after every wait: it ends
    // with the container.
    const state::Ref ref = m_ref;
    DownloadsNotifier &downloads = ref.notifier(downloadsNotifierProvider);
    if (downloads.isLectureDownloaded(request.lectureId))
        co_return LessonDownloadOutcome::alreadyDownloaded;
    // No await lies between this check and updateProgress below, so a second call for the same
    // lecture finds the entry and returns alreadyRunning instead of starting twice.
    if (ref.read(downloadProgressNotifierProvider).contains(request.lectureId))
        co_return LessonDownloadOutcome::alreadyRunning;

    // Read now, before any wait: read after the transfer, it would name whoever is signed in by
    // then.
    const std::optional<qint64> starter = downloads.userId();
    const qint64 lectureId = request.lectureId;
    // The lecture id goes in as text, so lecture 42 passes "42" alongside the URL.
    const QString fileName = DownloadService::generateFileName(request.url, QString::number(lectureId));
    // This zero entry is what the contains() check above looks for while the transfer runs.
    ref.notifier(downloadProgressNotifierProvider).updateProgress(lectureId, 0);
    if (onStarted)
        onStarted();

    std::optional<LessonDownloadOutcome> failure;
    try {
        std::shared_ptr<DownloadService> service = ref.read(downloadServiceProvider);
        // Captures the reference and id, not this object, and drops updates once the container has
        // ended.
        DownloadService::ProgressCallback onProgress = [ref, lectureId](double share) {
            if (ref.mounted())
                ref.notifier(downloadProgressNotifierProvider).updateProgress(lectureId, share);
        };
        QCoro::Task<QString> transfer = service->downloadFile(request.url, fileName, request.courseSlug, onProgress);
        const QString localPath = co_await std::move(transfer);
        // With the container gone the lesson is not listed, and its progress entry went with the
        // container.
        if (!ref.mounted())
            co_return LessonDownloadOutcome::failed;

        DownloadedLesson lesson;
        lesson.lectureId = lectureId;
        lesson.title = request.numberedTitle;
        lesson.type = request.type;
        lesson.remoteUrl = request.url;
        lesson.localPath = localPath;
        lesson.duration = request.duration;
        lesson.sectionTitle = request.sectionTitle;
        lesson.downloadedAt = ref.read(state::clockProvider)->now().toLocalTime();
        // Course name, slug and cover come from the request, so the listing needs nothing from the
        // screen.
        QCoro::Task<> listing = ref.notifier(downloadsNotifierProvider)
                                    .addDownloadedLessonFor(starter, request.courseName, request.courseSlug,
                                                            request.coverImage, lesson);
        co_await std::move(listing);
    } catch (const NotEnoughSpaceError &) {
        Logger::e(QStringLiteral("Download of lecture %1 failed: not enough space").arg(lectureId));
        failure = LessonDownloadOutcome::notEnoughSpace;
    } catch (const DownloadTimedOutError &) {
        Logger::e(QStringLiteral("Download of lecture %1 failed: timed out").arg(lectureId));
        failure = LessonDownloadOutcome::timedOut;
    } catch (const DownloadConnectionError &error) {
        Logger::e(QStringLiteral("Download of lecture %1 failed: %2").arg(lectureId).arg(QString::fromUtf8(error.what())));
        failure = LessonDownloadOutcome::connectionLost;
    } catch (const DownloadRefusedError &error) {
        Logger::e(QStringLiteral("Download of lecture %1 failed: %2").arg(lectureId).arg(QString::fromUtf8(error.what())));
        failure = LessonDownloadOutcome::refused;
    } catch (...) {
        Logger::e(QStringLiteral("Download of lecture %1 failed: %2")
                      .arg(lectureId)
                      .arg(errorMessage(std::current_exception())));
        failure = LessonDownloadOutcome::failed;
    }
    // Reached after success and after every caught failure, so the entry is cleared either way and
    // a later retry is not refused as alreadyRunning.
    if (!ref.mounted())
        co_return LessonDownloadOutcome::failed;
    ref.notifier(downloadProgressNotifierProvider).removeProgress(lectureId);
    // An empty failure means no catch ran.
    co_return failure.value_or(LessonDownloadOutcome::downloaded);
}
