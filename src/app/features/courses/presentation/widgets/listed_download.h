#pragma once

#include <functional>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/player/lesson_source_opener.h"

namespace state {
class Container;
}

// A lesson of the downloads list, found by its stored file.
struct ListedDownload {
    QString courseSlug;
    qint64 lectureId = 0;
    QString title;

    bool operator==(const ListedDownload &) const = default;
};

// The downloads-list entry whose stored file is `path`, if there is one.
std::optional<ListedDownload> listedDownloadAt(state::Container &container, const QString &path);

// Deletes the lesson's file and its entry through the downloads list, so
// the lesson's download controls show it as not downloaded again. False
// (and logged) when the list could not be changed. The container outlives
// every screen, so this may run on after the one that asked has gone.
QCoro::Task<bool> deleteListedDownload(state::Container *container, ListedDownload download);

// What a video screen's "delete" does for a source that failed with
// `outcome`: when it is a listed lesson's stored file that cannot be read,
// deletes that lesson (deleteListedDownload) and then tells `done` whether
// it went; empty for any other failure or source.
std::function<void()> unreadableDownloadDeleter(state::Container &container, LessonSourceOutcome outcome,
                                                const std::optional<QString> &source,
                                                std::function<void(bool deleted)> done);
