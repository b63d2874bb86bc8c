#include "core/services/downloads_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const state::Provider<QString> downloadsFolderProvider(
    [](state::Ref) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
    },
    state::Disposal::KeepAlive);

bool isPlainSegment(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == QChar::Null) return false;
    return true;
}

QString regularFileInside(const QString &folder, const QString &path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return {};
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath() follows links, so isFile() speaks of the target;
    // devices and pipes are not files.
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return {};
    if (!canonical.startsWith(root + u'/')) return {};
    return canonical;
}

StoredFileLookup lookUpStoredFile(const QString &folder, const QString &courseSlug, const QString &path) {
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString listed = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (listed.startsWith(root + u'/')) {
        if (!regularFileInside(folder, listed).isEmpty()) return {StoredFileLookup::Found::here, path};
        const QFileInfo entry(listed);
        if (!entry.exists() && !entry.isSymLink()) return {StoredFileLookup::Found::gone, {}};
        return {};
    }
    const QString name = QFileInfo(listed).fileName();
    if (isPlainSegment(courseSlug) && isPlainSegment(name)) {
        const QString here = root + u'/' + courseSlug + u'/' + name;
        if (!QFileInfo(here).isSymLink() && !regularFileInside(folder, here).isEmpty())
            return {StoredFileLookup::Found::here, here};
    }
    return {};
}
