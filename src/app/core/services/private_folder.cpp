/*
 * Creates a folder chain recursively from the root down, giving each newly made folder owner-only
 * permissions.
 */
#include "core/services/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool makePrivateFolder(const QString &dir) {
    const QFileInfo info(dir);
    if (info.isDir()) return true;
    if (info.exists()) return false;
    const QString parent = info.absolutePath();
    // Stops at the filesystem root, whose parent is itself.
    if (parent == info.absoluteFilePath() || !makePrivateFolder(parent)) return false;
    return QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(dir).isDir();
}
