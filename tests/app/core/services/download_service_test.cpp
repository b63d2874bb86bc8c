#include "core/services/download_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/file_key.h"
#include "downloads_test_support.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

namespace download_service_test {

using downloads_test::OfflineHarness;
using norvelanta::test::runTask;
namespace fixture = norvelanta::fixture;

QString url(const fixture::Server &server, const std::string &path) {
    return QString::fromStdString(server.url(path));
}

fixture::Reply binary(const QByteArray &body, bool chunked = false) {
    fixture::Reply reply = fixture::Reply::text(body.toStdString());
    reply.contentType = "video/mp4";
    reply.chunked = chunked;
    return reply;
}

// Every entry under `folder`, hidden ones included, relative to it.
QStringList entriesUnder(const QString &folder) {
    QStringList found;
    const QDir root(folder);
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo &info : dir.entryInfoList(filters, QDir::Name)) {
            found.append(root.relativeFilePath(info.filePath()));
            if (info.isDir() && !info.isSymLink()) pending.append(info.filePath());
        }
    }
    return found;
}

TEST(DownloadServiceTest, FileNamesComeFromTheLectureAndTheLastPathSegment) {
    struct Row {
        const char *address;
        const char *lecture;
        const char *expected;
    };
    const Row rows[] = {
        {"https://cdn.example/videos/intro.mp4", "12", "12_intro"},
        {"https://cdn.example/v/My%20Lesson.final.mp4?sig=1", "7", "7_My_Lesson_final"},
        {"https://cdn.example", "5", "5_file"},
        {"https://cdn.example/", "5", "5_file"},
        {"https://cdn.example/videos/", "5", "5_"},
        {"https://cdn.example/a/.mp4", "9", "9_"},
        {"https://cdn.example/a/b%2Fc.mp4#part", "4", "4_b_c"},
        // One "_" per UTF-16 unit: two for a character outside the BMP.
        {"https://cdn.example/v/%F0%9F%8E%AC.mp4", "3", "3___"},
        {"https://cdn.example/v/%D8%AF%D8%B1%D8%B3-1.pdf", "8", "8____-1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(DownloadService::generateFileName(QString::fromUtf8(row.address), QString::fromUtf8(row.lecture)),
                  QString::fromUtf8(row.expected));
    }
}

TEST(DownloadServiceTest, StoresTheBodyEncryptedUnderItsFinalName) {
    const QByteArray body = downloads_test::patternBytes(300 * 1024);
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "without content-length" : "with content-length");
        OfflineHarness h;
        fixture::Server server;
        server.reply("GET", "/videos/intro.mp4", binary(body, chunked));
        auto service = h.container.read(downloadServiceProvider);

        std::vector<double> progress;
        const QString path = runTask(service->downloadFile(url(server, "/videos/intro.mp4"), QStringLiteral("12_intro"),
                                                           QStringLiteral("course-1"),
                                                           [&progress](double share) { progress.push_back(share); }));

        EXPECT_EQ(path, h.downloads + QStringLiteral("/course-1/12_intro"));
        EXPECT_EQ(QFileInfo(path).size(), FileKey::headerSize + body.size());
        EXPECT_EQ(h.decrypted(path), body);
        // Nothing else is left beside it, and no plain byte is on disk.
        EXPECT_EQ(entriesUnder(h.downloads),
                  QStringList({QStringLiteral("course-1"), QStringLiteral("course-1/12_intro")}));
        EXPECT_FALSE(downloads_test::readAll(path).contains(body.left(64)));
        if (chunked) {
            EXPECT_TRUE(progress.empty());
        } else {
            ASSERT_FALSE(progress.empty());
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            EXPECT_NEAR(progress.back(), 1.0, 1e-9);
        }

        // Folders made for it are the user's only; the file too.
        for (const QString &folder : {h.dir.path() + QStringLiteral("/data"), h.downloads, h.downloads + "/course-1"})
            EXPECT_EQ(downloads_test::modeOf(folder), 0700u) << folder.toStdString();
        EXPECT_EQ(downloads_test::modeOf(path), 0600u);

        // Only the client's own headers: no language, no token.
        const fixture::Request request = *server.lastRequest();
        EXPECT_EQ(request.header("Accept-Encoding"), "identity");
        EXPECT_EQ(request.header("lang"), std::nullopt);
        EXPECT_EQ(request.header("authorization"), std::nullopt);
    }
}

TEST(DownloadServiceTest, AFileAlreadyStoredIsReturnedWithoutARequest) {
    OfflineHarness h;
    fixture::Server server;
    const QString existing = h.downloads + QStringLiteral("/course-1/12_intro");
    downloads_test::writeFile(existing, "earlier bytes");
    auto service = h.container.read(downloadServiceProvider);

    EXPECT_EQ(runTask(service->downloadFile(url(server, "/videos/intro.mp4"), QStringLiteral("12_intro"),
                                            QStringLiteral("course-1"), {})),
              existing);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(downloads_test::readAll(existing), QByteArray("earlier bytes"));
}

TEST(DownloadServiceTest, RedirectsAreFollowedFiveTimesAtMost) {
    OfflineHarness h;
    fixture::Server server;
    // /r1 -> /r2 -> ... -> /r6 -> /file
    for (int i = 1; i <= 6; ++i)
        server.reply("GET", "/r" + std::to_string(i),
                     fixture::Reply::redirect(i < 6 ? "/r" + std::to_string(i + 1) : "/file", 302));
    server.reply("GET", "/file", binary("redirected body"));
    auto service = h.container.read(downloadServiceProvider);

    const QString path = runTask(service->downloadFile(url(server, "/r2"), "five", "course-1", {}));
    EXPECT_EQ(h.decrypted(path), QByteArray("redirected body"));
    EXPECT_THROW(runTask(service->downloadFile(url(server, "/r1"), "six", "course-1", {})), DownloadError);
    EXPECT_FALSE(QFileInfo::exists(h.downloads + "/course-1/six"));
}

TEST(DownloadServiceTest, AFailedTransferLeavesNothingBehind) {
    // Announces more than it sends, then closes. The network client takes
    // this for a complete answer about half of the time: only the length
    // check tells.
    fixture::Reply dropped = binary(downloads_test::patternBytes(200 * 1024));
    dropped.drop = true;
    struct Row {
        const char *name;
        fixture::Reply reply;
    };
    const Row rows[] = {
        {"dropped mid-body", dropped},
        {"404", fixture::Reply::text("missing", 404)},
        {"500", fixture::Reply::text("broken", 500)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OfflineHarness h;
        fixture::Server server;
        server.reply("GET", "/videos/intro.mp4", row.reply);
        auto service = h.container.read(downloadServiceProvider);
        EXPECT_THROW(runTask(service->downloadFile(url(server, "/videos/intro.mp4"), "12_intro", "course-1", {})),
                     DownloadError);
        // The course folder may stay; nothing is in it.
        EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
    }

    OfflineHarness h;
    int closedPort = 0;
    {
        fixture::Server gone;
        closedPort = gone.port();
    }
    auto service = h.container.read(downloadServiceProvider);
    EXPECT_THROW(runTask(service->downloadFile(QStringLiteral("http://127.0.0.1:%1/v.mp4").arg(closedPort), "v",
                                               "course-1", {})),
                 DownloadError);
    EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
}

TEST(DownloadServiceTest, ArgumentsNamingAnythingButOneEntryAreRefusedBeforeAnyIO) {
    OfflineHarness h;
    fixture::Server server;
    server.reply("GET", "/v.mp4", binary("body"));
    const QString good = url(server, "/v.mp4");
    struct Row {
        QString address, fileName, slug;
    };
    const Row rows[] = {
        {QStringLiteral("file:///etc/hostname"), "f", "course"},
        {QStringLiteral("ftp://127.0.0.1/v.mp4"), "f", "course"},
        {QStringLiteral("http:///v.mp4"), "f", "course"},
        {QStringLiteral("not an address"), "f", "course"},
        {good, "f", ""},
        {good, "f", "."},
        {good, "f", ".."},
        {good, "f", "a/b"},
        {good, "f", "a\\b"},
        {good, "f", "c:"},
        {good, "../x", "course"},
        {good, "x/y", "course"},
        {good, "..", "course"},
        {good, "", "course"},
    };
    auto service = h.container.read(downloadServiceProvider);
    for (const Row &row : rows) {
        SCOPED_TRACE((row.address + " | " + row.fileName + " | " + row.slug).toStdString());
        EXPECT_THROW(runTask(service->downloadFile(row.address, row.fileName, row.slug, {})), std::invalid_argument);
        EXPECT_THROW(runTask(service->deleteCourseDownloads(row.slug.isEmpty() ? ".." : row.slug + "/..")),
                     std::invalid_argument);
    }
    EXPECT_FALSE(QFileInfo::exists(h.dir.path() + "/data"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(DownloadServiceTest, DeletesOnlyRegularFilesAndCourseFoldersInsideTheDownloadsFolder) {
    OfflineHarness h;
    auto service = h.container.read(downloadServiceProvider);
    const QString outside = h.dir.path() + QStringLiteral("/outside");
    downloads_test::writeFile(outside + "/secret", "keep");
    downloads_test::writeFile(h.dir.path() + "/data/downloads_x/f", "keep");
    downloads_test::writeFile(h.downloads + "/course-1/a", "a");
    downloads_test::writeFile(h.downloads + "/course-1/b", "b");
    downloads_test::writeFile(h.downloads + "/course-2/c", "c");
    ASSERT_TRUE(QFile::link(outside + "/secret", h.downloads + "/course-2/link"));
    ASSERT_TRUE(QFile::link(outside, h.downloads + "/linked"));
    const QStringList before = entriesUnder(h.dir.path());

    const QString refused[] = {
        outside + "/secret",
        h.downloads + "/../outside/secret",
        h.dir.path() + "/data/downloads_x/f",
        h.downloads + "/course-2/link", // the link would go, but it is not a file of ours
        h.downloads + "/linked/secret", // through a linked folder
        h.downloads + "/course-1",      // a folder
        h.downloads,
    };
    for (const QString &path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(runTask(service->deleteFile(path)), std::invalid_argument);
    }
    EXPECT_THROW(runTask(service->deleteCourseDownloads("linked")), std::invalid_argument);
    EXPECT_EQ(entriesUnder(h.dir.path()), before);

    runTask(service->deleteFile(h.downloads + "/course-1/a"));
    EXPECT_FALSE(QFileInfo::exists(h.downloads + "/course-1/a"));
    EXPECT_NO_THROW(runTask(service->deleteFile(h.downloads + "/course-1/a")));
    runTask(service->deleteCourseDownloads("course-2"));
    EXPECT_NO_THROW(runTask(service->deleteCourseDownloads("never-downloaded")));
    EXPECT_FALSE(QFileInfo::exists(h.downloads + "/course-2"));
    EXPECT_EQ(downloads_test::readAll(outside + "/secret"), QByteArray("keep"));
    EXPECT_EQ(downloads_test::readAll(h.downloads + "/course-1/b"), QByteArray("b"));
}

TEST(DownloadServiceTest, ARunningDownloadOutlivesItsProvider) {
    OfflineHarness h;
    fixture::Server server;
    server.reply("GET", "/v.mp4", [] {
        fixture::Reply reply = fixture::Reply::stalled("late body");
        reply.contentType = "video/mp4";
        return reply;
    }());
    auto download = h.container.read(downloadServiceProvider)->downloadFile(url(server, "/v.mp4"), "v", "course-1", {});
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    h.container.flushDisposals();
    EXPECT_FALSE(h.container.exists(downloadServiceProvider));

    server.releaseStalled();
    const QString path = runTask(std::move(download));
    EXPECT_EQ(h.decrypted(path), QByteArray("late body"));
}

} // namespace download_service_test
