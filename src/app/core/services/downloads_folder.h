#pragma once

#include <QString>

#include "core/services/folder_entry.h"
#include "state/providers.h"

// The folder of offline downloads: "downloads" in the app's data folder.
// Tests override it.
extern const state::Provider<QString> downloadsFolderProvider;

// Where a file listed at `path` for the course `courseSlug` is on this
// device. Safe on any thread.
struct StoredFileLookup {
    enum class Found {
        here,       // a regular file inside `folder`, at `path`
        gone,       // inside `folder`, and nothing is there: the entry is stale
        elsewhere,  // outside `folder` (or not a regular file) and not found in it
    };
    Found found = Found::elsewhere;
    QString path;  // where it is (`here` only)
};
// A path outside `folder` (a data folder restored under another home) is
// looked for again by its name in the course's folder inside `folder`.
StoredFileLookup lookUpStoredFile(const QString &folder, const QString &courseSlug, const QString &path);

// When the lists that named the downloaded files are lost (the preferences
// were set aside), nothing in the downloads folder can be shown, played or
// deleted from the app any more: it goes, rather than fill the disk unseen.
// Setting it aside is one rename, so that no download of this run can write
// into what is being removed; the removal is a walk of the whole folder, for
// a worker. The name the folder now has, empty when there was none or the
// rename failed (logged).
QString setDownloadsFolderAside(const QString &folder);
// Removes every folder an earlier setDownloadsFolderAside(folder) left
// (also one a killed run did not finish removing). Safe on a worker.
void removeDownloadsSetAside(const QString &folder);
