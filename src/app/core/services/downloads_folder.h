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
