/*
 * Copies the built host into a fresh temporary folder and makes it executable by its owner. When
 * an image path is given, the image is placed at data/libapp.so, and valid_ is set only if every
 * step succeeded.
 */
#include "host_copy.h"

#include <QDir>
#include <QFile>

HostCopy::HostCopy(const QString &image) {
    if (!dir_.isValid() || !QFile::copy(QStringLiteral(NORVELANTA_BINARY), program()))
        return;
    if (!QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    if (!image.isEmpty()) {
        const QDir root(dir_.path());
        if (!root.mkdir(QStringLiteral("data")) ||
            !QFile::copy(image, root.filePath(QStringLiteral("data/libapp.so"))))
            return;
    }
    valid_ = true;
}

QString HostCopy::program() const { return dir_.filePath(QStringLiteral("norvelanta")); }
