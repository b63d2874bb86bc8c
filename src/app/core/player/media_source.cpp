/*
 * Decides which sources the player may open: web addresses pass unchanged, and local paths only
 * when absolute and resolving to a regular file inside the downloads folder.
 */
#include "core/player/media_source.h"

#include <QFileInfo>

#include "core/services/downloads_folder.h"

bool isWebAddress(const QString &source) {
    return source.startsWith(QLatin1String("http://")) || source.startsWith(QLatin1String("https://"));
}

std::optional<QString> playableSource(const QString &source, const QString &downloadsFolder) {
    if (isWebAddress(source)) return source;
    // A relative path would depend on the working folder.
    if (source.isEmpty() || downloadsFolder.isEmpty() || !QFileInfo(source).isAbsolute()) return std::nullopt;
    const QString canonical = regularFileInside(downloadsFolder, source);
    // An empty result from regularFileInside means the path was rejected.
    if (canonical.isEmpty()) return std::nullopt;
    return canonical;
}
