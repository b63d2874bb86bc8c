#pragma once

#include <QString>

#include "state/providers.h"

// The folder of offline downloads: "downloads" in the app's data folder.
// Tests override it.
extern const state::Provider<QString> downloadsFolderProvider;

// A name that stands for exactly one entry of a folder: not empty, not "."
// or "..", and without "/", "\", ":" or NUL.
bool isPlainSegment(const QString &name);

// The canonical path of `path` when it is a regular file (symbolic links
// followed) whose canonical path lies inside the canonical `folder`; empty
// otherwise, also when either does not exist. Safe on any thread.
QString regularFileInside(const QString &folder, const QString &path);
