#pragma once

#include <QString>

// The checks on a path that must name something inside a folder. Apart from
// the downloads folder's provider, so that the media module's stream server
// compiles them without the state library.

// A name that stands for exactly one entry of a folder: not empty, not "."
// or "..", and without "/", "\", ":" or NUL.
bool isPlainSegment(const QString &name);

// The canonical path of `path` when it is a regular file (symbolic links
// followed) whose canonical path lies inside the canonical `folder`; empty
// otherwise, also when either does not exist. Safe on any thread.
QString regularFileInside(const QString &folder, const QString &path);
