#pragma once

#include <QByteArray>
#include <QString>

// What reading one of the app's own small files (the preferences, the cached
// remote configuration) found.
struct LocalFileRead {
    enum class Outcome {
        absent,    // nothing at the path (a link to nothing counts as nothing)
        read,      // `bytes` hold the whole file
        failed,    // a regular file that could not be read: left as it is
        unusable,  // not a regular file, or larger than the bound: to be set aside
    };
    Outcome outcome = Outcome::absent;
    QByteArray bytes;
    QString error;  // why, when failed or unusable
};

// Reads the file at `path` when it is a regular file (a symbolic link to one
// is followed) of at most `maxBytes`. Anything else in its place (a FIFO, a
// device or a link to one, a folder, a socket) is never opened, as opening a
// FIFO waits for a writer and a device may never end; the file is opened
// without blocking and checked again once open (in case something took the
// file's place meanwhile). At most `maxBytes` + 1 bytes are read: a longer
// file is unusable, never read whole.
LocalFileRead readLocalFile(const QString &path, qint64 maxBytes);
