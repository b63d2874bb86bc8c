/*
 * Tests host::AppImage, which loads an application image from a path, resolves its entry point and
 * turns a list of arguments into a root widget the caller owns. Fake images cover each failure in
 * turn (no file, no entry symbol, an entry point that makes no root), and in each the error string
 * carries the reason while createRootWidget gives null. The real image is checked for its root's
 * class, for exporting only the entry point, and for starting up to the home without mapping the
 * browser, PDF or video libraries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "host/app_image.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

namespace {

// Converts each string to a UTF-8 std::string so the two lists compare element by element, the
// empty and non-Latin entries included.
std::vector<std::string> utf8(const QStringList &list) {
    std::vector<std::string> strings;
    for (const QString &string : list)
        strings.push_back(string.toStdString());
    return strings;
}

TEST(AppImageTest, ReportsAMissingImage) {
    host::AppImage image(QStringLiteral("/nonexistent/data/libapp.so"));

    EXPECT_FALSE(image.load());
    EXPECT_TRUE(image.errorString().contains(QStringLiteral("/nonexistent/data/libapp.so")))
        << image.errorString().toStdString();
    // A failed load leaves createRootWidget returning null.
    EXPECT_EQ(image.createRootWidget({}), nullptr);
}

TEST(AppImageTest, ReportsAnImageWithoutTheEntryPoint) {
    host::AppImage image(QStringLiteral(FAKE_IMAGE_WITHOUT_ENTRY));

    EXPECT_FALSE(image.load());
    EXPECT_TRUE(image.errorString().contains(QLatin1String(norvelanta::kAppEntrySymbol)))
        << image.errorString().toStdString();
    EXPECT_EQ(image.createRootWidget({}), nullptr);
}

TEST(AppImageTest, HandsTheArgumentsToTheEntryPointAndOwnsItsRoot) {
    host::AppImage image(QStringLiteral(FAKE_IMAGE_WITH_ROOT));
    ASSERT_TRUE(image.load()) << image.errorString().toStdString();

    // A space, an empty string, non-Latin text and a Qt-style option must each reach the entry
    // point unchanged.
    const QStringList arguments{QStringLiteral("norvelanta://course/a b"), QString(),
                                QStringLiteral("دورة"), QStringLiteral("-style")};
    const std::unique_ptr<QWidget> root = image.createRootWidget(arguments);

    ASSERT_NE(root, nullptr) << image.errorString().toStdString();
    EXPECT_EQ(root->objectName().toStdString(), "fakeRoot");
    EXPECT_EQ(utf8(root->property("arguments").toStringList()), utf8(arguments));
    // The fake root sets terminated only when argv[argc] was null, as a C argument vector must be.
    EXPECT_TRUE(root->property("terminated").toBool());
}

TEST(AppImageTest, ReportsAnEntryPointThatMakesNoRoot) {
    host::AppImage image(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(image.load()) << image.errorString().toStdString();

    // Here the load succeeds, so the failure shows only in createRootWidget and in its error
    // string.
    EXPECT_EQ(image.createRootWidget({QStringLiteral("x")}), nullptr);
    EXPECT_TRUE(image.errorString().contains(QStringLiteral("root widget")))
        << image.errorString().toStdString();
}

TEST(AppImageTest, TheRealImageMakesTheNorvelantaRoot) {
    host::AppImage image(QStringLiteral(APP_IMAGE));
    ASSERT_TRUE(image.load()) << image.errorString().toStdString();

    const std::unique_ptr<QWidget> root = image.createRootWidget({});

    ASSERT_NE(root, nullptr) << image.errorString().toStdString();
    EXPECT_STREQ(root->metaObject()->className(), "Norvelanta");
}

// Anything else exported from the image would be an interface the host does
// not know about; the linker's own section markers are not symbols of ours.
TEST(AppImageTest, TheRealImageExportsOnlyTheEntryPoint) {
    // nm -D --defined-only lists the dynamic symbols the image defines, one per line as address,
    // type letter and name.
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral(APP_IMAGE)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();

    const QStringList linkerMarkers{QStringLiteral("__bss_start"), QStringLiteral("_edata"),
                                    QStringLiteral("_end")};
    QStringList exported;
    const QStringList lines = QString::fromUtf8(nm.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each line needs at least a type and a name; keeping the last two fields drops the
        // address, so a single exported function reads as "T norvelanta_app_main".
        ASSERT_GE(fields.size(), 2) << line.toStdString();
        if (!linkerMarkers.contains(fields.last()))
            exported.append(fields.mid(fields.size() - 2).join(QLatin1Char(' ')));
    }
    EXPECT_EQ(exported.join(QLatin1String(", ")).toStdString(), "T norvelanta_app_main");
}

} // namespace

// The browser, the PDF viewer and the video player with the stream server are
// modules loaded on first use: starting the real image up to the home maps
// none of them.
TEST(AppImageTest, StartingUpToTheHomeMapsNoBrowserPdfOrVideoLibrary) {
    norvelanta::fixture::Server server;
    // Set before the image is loaded, so the start talks to the local fixture server.
    qputenv("NORVELANTA_BASE_URL", QByteArray::fromStdString(server.url("")));
    // A learner who has seen the onboarding goes straight to the home.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    ASSERT_TRUE(QDir().mkpath(config));
    QFile preferences(config + QStringLiteral("/preferences.json"));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
    preferences.write("{\"onboarding_seen\": true}\n");
    preferences.close();
    const QString image = QStringLiteral(APP_IMAGE);
    // Resolves the assets: prefix to the assets folder beside the image.
    QDir::setSearchPaths(QStringLiteral("assets"), {QFileInfo(image).absolutePath() + QStringLiteral("/assets")});

    host::AppImage app(image);
    ASSERT_TRUE(app.load()) << app.errorString().toStdString();
    const std::unique_ptr<QWidget> root = app.createRootWidget({});
    ASSERT_NE(root, nullptr);
    root->resize(1280, 720);
    root->show();
    // Polls until a child named homeScreen exists and is visible, which marks the end of start-up.
    ASSERT_TRUE(norvelanta::test::waitUntil([&] {
        const QWidget *home = root->findChild<QWidget *>(QStringLiteral("homeScreen"));
        return home != nullptr && home->isVisible();
    }));

    // The image runs inside this test process, so the process's own map of mapped files shows
    // which libraries the start pulled in.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("/libapp.so"));
    for (const char *library :
         {"libQt6WebEngine", "libQt6Pdf", "libmpv", "libmicrohttpd", "libapp_web", "libapp_pdf", "libapp_media"})
        EXPECT_FALSE(mapped.contains(library)) << library << " is mapped";
}
