#pragma once

#include <optional>

#include <QString>

// Whether `source` is opened as a web address: it starts with "http://" or
// "https://". Anything else is the path of a stored file.
bool isWebAddress(const QString &source);

// What the player may open for `source`: a source starting with "http://" or
// "https://" unchanged; anything else is a local path, accepted only as the
// canonical path of a regular file inside `downloadsFolder` (see
// regularFileInside). Nothing else is accepted: no other scheme and no player
// syntax ("av://", "file://", "edl://" and the like are local paths that do
// not exist), and no relative path.
std::optional<QString> playableSource(const QString &source, const QString &downloadsFolder);
