/*
 * Checks that a name cannot reach beyond one folder entry, and that a path, with its links
 * followed, resolves to a regular file strictly below a folder.
 */
#include "core/services/folder_entry.h"

#include <QFileInfo>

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
    // The appended '/' stops a sibling such as /a/bc from matching root /a/b.
    if (!canonical.startsWith(root + u'/')) return {};
    return canonical;
}
