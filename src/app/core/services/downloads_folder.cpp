#include "core/services/downloads_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const state::Provider<QString> downloadsFolderProvider(
    [](state::Ref) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
    },
    state::Disposal::KeepAlive);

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
