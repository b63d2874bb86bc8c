#include "core/player/media_source.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString defaultDownloadsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
}

std::optional<QString> playableSource(const QString &source, const QString &downloadsFolder) {
    if (source.startsWith(QLatin1String("http://")) || source.startsWith(QLatin1String("https://"))) return source;
    if (source.isEmpty() || downloadsFolder.isEmpty()) return std::nullopt;
    const QString folder = QFileInfo(downloadsFolder).canonicalFilePath();
    const QFileInfo file(source);
    // Relative paths would depend on the working folder: only absolute ones.
    if (folder.isEmpty() || !file.isAbsolute()) return std::nullopt;
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return std::nullopt;
    if (!canonical.startsWith(folder + QLatin1Char('/'))) return std::nullopt;
    return canonical;
}
