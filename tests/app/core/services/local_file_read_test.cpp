/*
 * Checks readLocalFile, which returns an outcome, the bytes read and an error text for a path and
 * a size bound. One table covers regular files under, at and one over a 64-byte bound, symlinks to
 * a file, a FIFO and an endless device, a folder, a missing path and a dangling link, and states
 * which are read, unusable or absent.
 */
#include "core/services/local_file_read.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Outcome = LocalFileRead::Outcome;

// An ASSERT here only returns from this helper. gtest still records the failure, and the test goes
// on.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Everything that can stand at a file's path; none of the unusable ones is
// opened (a FIFO would hold the test for ever, /dev/zero never end).
TEST(LocalFileRead, ReadsOnlyARegularFileWithinTheBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    writeBytes(at("small"), "0123456789");
    // Exactly at the bound of 64 is read; the 65-byte file is one over and is unusable.
    writeBytes(at("at-bound"), QByteArray(64, 'x'));
    writeBytes(at("over-bound"), QByteArray(65, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("to-zero")));
    ASSERT_TRUE(QFile::link(at("small"), at("to-small")));
    ASSERT_TRUE(QFile::link(at("fifo"), at("to-fifo")));
    // The link points at a name never created, so it dangles and reads as absent, like the missing
    // path itself.
    ASSERT_TRUE(QFile::link(at("nothing"), at("dangling")));
    ASSERT_TRUE(QDir().mkdir(at("folder")));

    struct Row {
        const char *name;
        Outcome outcome;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"small", Outcome::read, "0123456789"},
        {"at-bound", Outcome::read, QByteArray(64, 'x')},
        {"to-small", Outcome::read, "0123456789"},
        {"over-bound", Outcome::unusable, {}},
        {"fifo", Outcome::unusable, {}},
        {"to-fifo", Outcome::unusable, {}},
        {"to-zero", Outcome::unusable, {}},
        {"folder", Outcome::unusable, {}},
        {"nothing", Outcome::absent, {}},
        {"dangling", Outcome::absent, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const LocalFileRead read = readLocalFile(at(row.name), 64);
        EXPECT_EQ(read.outcome, row.outcome);
        EXPECT_EQ(read.bytes, row.bytes);
        // Only unusable paths carry an error text. A missing file is absent, not an error.
        EXPECT_EQ(read.error.isEmpty(), row.outcome == Outcome::read || row.outcome == Outcome::absent);
    }
}

} // namespace
