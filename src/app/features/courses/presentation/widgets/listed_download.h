#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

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
