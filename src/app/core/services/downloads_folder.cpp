/*
 * Finds where the downloads folder is, resolves a listed stored file to where it lies on this
 * device, and clears out the whole folder in two steps. lookUpStoredFile compares cleaned absolute
 * paths against the folder's cleaned root and relies on regularFileInside to accept only a regular
 * file. setDownloadsFolderAside renames the folder to a marked sibling name, and
 * removeDownloadsSetAside later deletes every sibling with that mark. The rename must come first,
 * so that no download can write into what the removal is walking.
 */
#include "core/services/downloads_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "core/utils/logger.h"

namespace {

const QString kSetAsideMark = QStringLiteral(".forgotten-");

} // namespace

const state::Provider<QString> downloadsFolderProvider(
    [](state::Ref) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
    },
    state::Disposal::KeepAlive);

StoredFileLookup lookUpStoredFile(const QString &folder, const QString &courseSlug, const QString &path) {
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString listed = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A listed path under the root is judged where it stands: here when it is a regular file, gone
    // when nothing is there (not even a dangling link), and otherwise elsewhere, with no second
    // look by name.
    if (listed.startsWith(root + u'/')) {
        if (!regularFileInside(folder, listed).isEmpty()) return {StoredFileLookup::Found::here, path};
        const QFileInfo entry(listed);
        if (!entry.exists() && !entry.isSymLink()) return {StoredFileLookup::Found::gone, {}};
        return {};
    }
    // A path outside the root is looked for again by its last segment in the course's folder, but
    // only when both the slug and that name are single plain segments.
    const QString name = QFileInfo(listed).fileName();
    if (isPlainSegment(courseSlug) && isPlainSegment(name)) {
        const QString here = root + u'/' + courseSlug + u'/' + name;
        if (!QFileInfo(here).isSymLink() && !regularFileInside(folder, here).isEmpty())
            return {StoredFileLookup::Found::here, here};
    }
    return {};
}

QString setDownloadsFolderAside(const QString &folder) {
    const QFileInfo entry(folder);
    if (!entry.exists() && !entry.isSymLink()) return {};
    // A random 64-bit hex suffix gives each set-aside name its own value, so a later setting-aside
    // does not meet an earlier one's name.
    const QString aside =
        folder + kSetAsideMark + QString::number(QRandomGenerator::system()->generate64(), 16);
    if (!QDir().rename(folder, aside)) {
        Logger::e(QStringLiteral("downloads: the unlisted downloads folder could not be set aside"));
        return {};
    }
    Logger::i(QStringLiteral("downloads: the downloads lists were lost; the files they named are removed"));
    return aside;
}

void removeDownloadsSetAside(const QString &folder) {
    const QFileInfo entry(QDir::cleanPath(folder));
    const QDir parent = entry.absoluteDir();
    // For a folder ".../downloads", this matches siblings such as "downloads.forgotten-9c1e",
    // including leftovers of runs that were killed before the removal finished.
    const QString prefix = entry.fileName() + kSetAsideMark;
    const auto found =
        parent.entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &aside : found) {
        // A link is removed itself, never what it leads to.
        const bool removed = aside.isSymLink() || !aside.isDir() ? QFile::remove(aside.absoluteFilePath())
                                                                 : QDir(aside.absoluteFilePath()).removeRecursively();
        if (!removed) Logger::e(QStringLiteral("downloads: a set-aside downloads folder could not be removed"));
    }
}
