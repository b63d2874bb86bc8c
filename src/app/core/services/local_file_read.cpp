/*
 * Reads a small file whole and sorts the result into absent, read, failed or unusable. It checks
 * the path with stat, opens it without blocking, checks the open descriptor again with fstat, then
 * reads into a growing buffer until end of file or one byte past maxBytes.
 */
#include "core/services/local_file_read.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LocalFileRead localReadOf(LocalFileRead::Outcome outcome, QString error) {
    return LocalFileRead{outcome, {}, std::move(error)};
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

LocalFileRead readLocalFile(const QString &path, qint64 maxBytes) {
    using Outcome = LocalFileRead::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int code = errno;
        // A missing file, or a missing folder on the way, gives the default result: absent, with
        // empty bytes and error.
        if (code == ENOENT || code == ENOTDIR) return {};
        return localReadOf(Outcome::failed, systemError(code));
    }
    if (!S_ISREG(info.st_mode)) return localReadOf(Outcome::unusable, QStringLiteral("not a regular file"));

    // O_NONBLOCK: should a FIFO have taken the file's place since the check,
    // opening it does not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) return {};
        return localReadOf(Outcome::failed, systemError(code));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return localReadOf(Outcome::unusable, QStringLiteral("not a regular file"));
    }

    // The size only guides the first allocation: the bound is what was read.
    QByteArray bytes(qsizetype(std::clamp<qint64>(opened.st_size, 0, maxBytes) + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (total <= maxBytes) {
        // The buffer doubles plus 4096 but never past maxBytes + 1. For example, with maxBytes 100
        // a full 11-byte buffer grows to min(101, 4118) = 101.
        if (total == bytes.size()) bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, total * 2 + 4096)));
        const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            const int code = errno;
            // An interrupted read is retried with nothing counted.
            if (code == EINTR) continue;
            ::close(fd);
            return localReadOf(Outcome::failed, systemError(code));
        }
        if (got == 0) break;
        total += got;
    }
    ::close(fd);
    // total passes maxBytes only when the file holds more bytes than the bound, since the loop
    // stops after the first byte beyond it.
    if (total > maxBytes)
        return localReadOf(Outcome::unusable, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    bytes.truncate(qsizetype(total));
    return LocalFileRead{Outcome::read, std::move(bytes), {}};
}
