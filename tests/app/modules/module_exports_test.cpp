/*
 * Runs nm on each module library built with the test and checks that the library's dynamic symbol
 * table defines one symbol only, the module's entry, apart from markers the linker adds itself.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "core/modules/module_entry.h"

namespace {

// What a module exports is what any other library could bind to: its entry
// and nothing else (the linker's own section markers are not ours).
TEST(ModuleExportsTest, EachModuleExportsOnlyItsEntry) {
    struct Row {
        const char *file;
        const char *entry;
    };
    const Row rows[] = {
        {WEB_MODULE, kWebModuleEntry},
        {PDF_MODULE, kPdfModuleEntry},
        {MEDIA_MODULE, kMediaModuleEntry},
    };
    const QStringList linkerMarkers{QStringLiteral("__bss_start"), QStringLiteral("_edata"), QStringLiteral("_end")};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        QProcess nm;
        // With -D and --defined-only, nm lists each defined dynamic symbol as address, type letter
        // and name, and leaves out the symbols the library imports.
        nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromUtf8(row.file)});
        ASSERT_TRUE(nm.waitForFinished(30000));
        ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
        QStringList exported;
        const QStringList lines =
            QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_GE(fields.size(), 2) << line.toStdString();
            // The last two fields, type and name, are kept, so "T kWebModuleEntry's name" passes
            // while the same name exported as data would not.
            if (!linkerMarkers.contains(fields.last()))
                exported.append(fields.mid(fields.size() - 2).join(QLatin1Char(' ')));
        }
        // The list must be exactly one item: a second export, or none, breaks the match.
        EXPECT_EQ(exported.join(QLatin1String(", ")).toStdString(), std::string("T ") + row.entry);
    }
}

} // namespace
