#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "state/state.h"

// One lesson file to download, with what its downloads-list entry records.
struct LessonDownloadRequest {
    QString courseSlug;
    QString courseName;
    QString coverImage;
    qint64 lectureId = 0;
    QString numberedTitle;  // as the row shows it, "3. Limits"
    QString sectionTitle;
    QString type;  // "video" or "attachment"
    QString url;
    std::optional<QString> duration;
};

enum class LessonDownloadOutcome {
    alreadyDownloaded,  // listed already: nothing started
    alreadyRunning,     // its download is running: nothing started
    downloaded,
    failed,          // for a reason none below names
    notEnoughSpace,  // failed: the disk cannot take the file
    timedOut,        // failed: the transfer fell behind its pace
    connectionLost,  // failed: the connection failed or dropped
    refused,         // failed: the server answered with an error
};

// Runs lesson downloads for the whole run, not for a screen: a download
// started from the course viewer finishes, is listed and clears its progress
// entry also when the viewer is gone. The lesson is listed for the account
// that started it, even when another one is signed in by then.
class LessonDownloader {
public:
    explicit LessonDownloader(state::Ref ref) : m_ref(std::move(ref)) {}

    // `onStarted` runs once the progress entry exists, before the transfer.
    QCoro::Task<LessonDownloadOutcome> download(LessonDownloadRequest request, std::function<void()> onStarted = {});

private:
    state::Ref m_ref;
};

// Kept alive for the whole run.
extern const state::Provider<std::shared_ptr<LessonDownloader>> lessonDownloaderProvider;
