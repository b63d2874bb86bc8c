#pragma once

#include <optional>

#include <QString>

// "downloads" in the app's data folder, where offline lessons are stored.
QString defaultDownloadsFolder();

// What the player may open for `source`: a source starting with "http://" or
// "https://" unchanged; anything else is a local path, accepted only as the
// canonical path of a regular file inside `downloadsFolder` (links followed,
// ".." resolved). Nothing else is accepted: no other scheme and no player
// syntax ("av://", "file://", "edl://" and the like are local paths that do
// not exist).
std::optional<QString> playableSource(const QString &source, const QString &downloadsFolder);
