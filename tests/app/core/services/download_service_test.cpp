/*
 * Exercises DownloadService against local HTTP servers inside an OfflineHarness, which supplies
 * the downloads folder, a controllable clock, a free-space stub and a disk-sync recorder. Each
 * test reads the service from the harness container, starts downloadFile as a task and drives it
 * with runTask. It then lists the folder with entriesUnder to check that only the final encrypted
 * file, or nothing, remains. RawAnswerServer, FileSizeLimit and SmallDisk create conditions the
 * fixture server cannot: hand-written framing, EFBIG and ENOSPC. Further tests cover name
 * generation, argument checks, the limits of deletion and the removal of stale part files.
 */
#include "core/services/download_service.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/services/file_key.h"
#include "downloads_test_support.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"
#include "support/wait_until.h"

namespace download_service_test {

using downloads_test::OfflineHarness;
using norvelanta::test::runTask;
namespace fixture = norvelanta::fixture;

// Absolute address of `path` on the fixture server, as the QString that downloadFile takes.
QString url(const fixture::Server &server, const std::string &path) {
    return QString::fromStdString(server.url(path));
}

// A video/mp4 reply carrying `body`; with `chunked` it is sent without a Content-Length, so the
// client cannot know the total size in advance.
fixture::Reply binary(const QByteArray &body, bool chunked = false) {
    fixture::Reply reply = fixture::Reply::text(body.toStdString());
    reply.contentType = "video/mp4";
    reply.chunked = chunked;
    return reply;
}

// Every entry under `folder`, hidden ones included, relative to it.
QStringList entriesUnder(const QString &folder) {
    // Breadth-first walk: each folder taken from the front of `pending` is listed in name order,
    // so the result is stable enough to compare with a fixed list.
    QStringList found;
    const QDir root(folder);
    // Hidden is needed because part files start with a dot; without it a leftover part file would
    // not be listed and a test would pass wrongly.
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo &info : dir.entryInfoList(filters, QDir::Name)) {
            // Paths come out relative to the root, e.g. course-1/12_intro, the form every expected
            // list uses.
            found.append(root.relativeFilePath(info.filePath()));
            // A linked folder is listed but not entered, so a link pointing outside `folder` adds
            // only its own entry.
            if (info.isDir() && !info.isSymLink()) pending.append(info.filePath());
        }
    }
    return found;
}

// Answers one connection with `answer` as given, byte for byte, then closes:
// for framings the fixture server does not make.
class RawAnswerServer {
public:
    // Port 0 from the zeroed address lets the kernel choose a free loopback port, which
    // getsockname then reads back. Only one connection is ever accepted and answered, on a
    // background thread.
    explicit RawAnswerServer(QByteArray answer) : m_answer(std::move(answer)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Any failing step throws before the thread is started, so the destructor never joins a
        // thread that does not exist.
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("test: cannot listen");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) return;
            QByteArray request;
            char buffer[4096];
            // Reads only until the blank line that ends the request headers; the answer does not
            // depend on the request.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0) break;
                request.append(buffer, got);
            }
            (void)!::write(fd, m_answer.constData(), size_t(m_answer.size()));
            ::shutdown(fd, SHUT_WR);
            // Until the client has read it all and closed.
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            ::close(fd);
        });
    }
    // Shutting down the listener wakes an accept that is still waiting, so join also returns when
    // no client ever connected.
    ~RawAnswerServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private:
    // Sent verbatim, whatever its framing says, so lengths and chunk sizes can contradict each
    // other.
    QByteArray m_answer;
    int m_listener = -1;
    int m_port = 0;
    // Joined in the destructor, after the listener is closed.
    std::thread m_thread;
};

// Files of this process grow to `bytes` at most while it lives: a full disk
// without a small file system. A write past it fails with EFBIG.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard limit is kept. SIGXFSZ is ignored so that a
    // write past the limit fails with EFBIG instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and handler so later tests write normally.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_signal);
    }

private:
    // The limits in force before construction, restored as a whole.
    rlimit m_before{};
    // The handler SIGXFSZ had before, as returned by signal.
    sighandler_t m_signal = SIG_DFL;
};

// The expected name is the lecture, an underscore, then the last path segment with its extension,
// query and fragment dropped, and spaces, inner dots and encoded slashes turned into underscores.
// E.g. "My%20Lesson.final.mp4?sig=1" with lecture 7 gives 7_My_Lesson_final. An empty path or a
// bare "/" gives "file", while a segment that is empty after a folder, or only an extension, gives
// nothing after the underscore.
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
        // Names the row's address in any failure message, since one loop checks every row.
        SCOPED_TRACE(row.address);
        EXPECT_EQ(DownloadService::generateFileName(QString::fromUtf8(row.address), QString::fromUtf8(row.lecture)),
                  QString::fromUtf8(row.expected));
    }
}

// Each of the two passes checks the whole result: final path, exact size, decrypted content, no
// other entries, no plaintext on disk, progress, permissions and request headers.
TEST(DownloadServiceTest, StoresTheBodyEncryptedUnderItsFinalName) {
    const QByteArray body = downloads_test::patternBytes(300 * 1024);
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "without content-length" : "with content-length");
        // A fresh harness and server each pass; a file left by the first pass would otherwise be
        // returned without a request.
        OfflineHarness h;
        fixture::Server server;
        server.reply("GET", "/videos/intro.mp4", binary(body, chunked));
        auto service = h.container.read(downloadServiceProvider);

        std::vector<double> progress;
        const QString path = runTask(service->downloadFile(url(server, "/videos/intro.mp4"), QStringLiteral("12_intro"),
                                                           QStringLiteral("course-1"),
                                                           [&progress](double share) { progress.push_back(share); }));

        EXPECT_EQ(path, h.downloads + QStringLiteral("/course-1/12_intro"));
        // Encryption must not change the length: the file is exactly FileKey::headerSize plus
        // 307200 bytes.
        EXPECT_EQ(QFileInfo(path).size(), FileKey::headerSize + body.size());
        EXPECT_EQ(h.decrypted(path), body);
        // Nothing else is left beside it, and no plain byte is on disk.
        EXPECT_EQ(entriesUnder(h.downloads),
                  QStringList({QStringLiteral("course-1"), QStringLiteral("course-1/12_intro")}));
        // The first 64 plain bytes must appear nowhere in the stored file.
        EXPECT_FALSE(downloads_test::readAll(path).contains(body.left(64)));
        // Without an announced length no share can be computed, so no progress call is expected.
        // With one, shares never fall and the last is 1.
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
        // The client must ask for an unencoded body and must not send the app's lang or
        // authorization headers to the file host.
        EXPECT_EQ(request.header("Accept-Encoding"), "identity");
        EXPECT_EQ(request.header("lang"), std::nullopt);
        EXPECT_EQ(request.header("authorization"), std::nullopt);
    }
}

// A file already under the final name counts as done: its path is returned, the server sees no
// request, and its bytes stay as they are even though they are not encrypted.
TEST(DownloadServiceTest, AFileAlreadyStoredIsReturnedWithoutARequest) {
    OfflineHarness h;
    fixture::Server server;
    const QString existing = h.downloads + QStringLiteral("/course-1/12_intro");
    downloads_test::writeFile(existing, "earlier bytes");
    auto service = h.container.read(downloadServiceProvider);

    // An empty progress callback is accepted.
    EXPECT_EQ(runTask(service->downloadFile(url(server, "/videos/intro.mp4"), QStringLiteral("12_intro"),
                                            QStringLiteral("course-1"), {})),
              existing);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(downloads_test::readAll(existing), QByteArray("earlier bytes"));
}

TEST(DownloadServiceTest, ARedirectToAnotherHostIsFollowed) {
    OfflineHarness h;
    fixture::Server origin;
    fixture::Server cdn;
    origin.reply("GET", "/videos/intro.mp4",
                 fixture::Reply::redirect("http://localhost:" + std::to_string(cdn.port()) + "/signed/intro.mp4"));
    cdn.reply("GET", "/signed/intro.mp4", binary("from the cdn"));
    auto service = h.container.read(downloadServiceProvider);

    const QString path =
        runTask(service->downloadFile(url(origin, "/videos/intro.mp4"), "12_intro", "course-1", {}));
    EXPECT_EQ(path, h.downloads + "/course-1/12_intro");
    EXPECT_EQ(h.decrypted(path), QByteArray("from the cdn"));
}

// Starting at /r2 takes five redirects (/r2 to /r3, /r4, /r5, /r6, then /file) and succeeds.
// Starting at /r1 needs six, which must fail with DownloadError and leave no file named six.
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
    // drop makes the server close the connection before the whole announced body is sent.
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
    // Every row must throw DownloadError and leave only the course folder, with no part file and
    // no final file.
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

    // Framed as chunked but announcing more: the network client ends it as
    // complete every time, only the length check tells.
    {
        OfflineHarness h;
        // One chunk of 10 bytes (hex a) and the closing 0 chunk, against a Content-Length of 1000,
        // so the received length and the announced length disagree.
        RawAnswerServer raw("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: 1000\r\n"
                            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                            "a\r\n0123456789\r\n0\r\n\r\n");
        auto service = h.container.read(downloadServiceProvider);
        // try and catch rather than EXPECT_THROW, so the exact error text can be compared.
        try {
            runTask(service->downloadFile(raw.url("/v.mp4"), "12_intro", "course-1", {}));
            ADD_FAILURE() << "a body shorter than announced was taken";
        } catch (const DownloadError &error) {
            EXPECT_STREQ(error.what(), "download: the body is shorter or longer than announced");
        }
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

TEST(DownloadServiceTest, AFileThatDoesNotFitFailsBeforeAnyByteIsWritten) {
    const QByteArray body = downloads_test::patternBytes(100 * 1024);
    // E.g. with 102400 body bytes the threshold is FileKey::headerSize + 102400 + spaceMargin. One
    // byte less, or nothing free, must fail; exactly that amount must succeed.
    const qint64 needed = FileKey::headerSize + body.size() + DownloadService::spaceMargin;
    struct Row {
        qint64 free;
        bool fits;
    };
    for (const Row row : {Row{needed - 1, false}, Row{0, false}, Row{needed, true}}) {
        SCOPED_TRACE(row.free);
        OfflineHarness h;
        // The stubbed free-space query returns this value and records the folder it was asked
        // about.
        h.freeSpace->free = row.free;
        fixture::Server server;
        server.reply("GET", "/v.mp4", binary(body));
        auto service = h.container.read(downloadServiceProvider);
        auto download = service->downloadFile(url(server, "/v.mp4"), "v", "course-1", {});
        if (row.fits) {
            EXPECT_EQ(h.decrypted(runTask(std::move(download))), body);
        } else {
            EXPECT_THROW(runTask(std::move(download)), NotEnoughSpaceError);
            // On refusal the course folder may exist but must be empty: the check comes before
            // anything is written.
            EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
        }
        // Free space is asked for the course folder, not the downloads root.
        EXPECT_EQ(h.freeSpace->askedFor, h.downloads + "/course-1");
    }
}

// A small file system of its own on `folder` (a tmpfs of `bytes`), when this
// process may mount one; gone with this object.
class SmallDisk {
public:
    // mkpath comes first because a mount needs an existing folder. Mounting usually needs
    // privileges, so failure is only recorded and the caller can skip; errno still holds mount's
    // reason when the caller reads it.
    SmallDisk(const QString &folder, qint64 bytes) : m_path(QFile::encodeName(folder)) {
        QDir().mkpath(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        // size caps the file system at `bytes`; mode 0700 keeps the folder private, as the service
        // makes its own folders.
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH unmounts lazily, so it succeeds even if a file there is still open.
        if (m_mounted) ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// A write meets a full disk (ENOSPC on a small file system of its own) or
// the largest file this process may write (EFBIG).
TEST(DownloadServiceTest, AWriteMeetingAFullDiskFailsAsNotEnoughSpaceWithNothingLeft) {
    // The same expectation is checked with two causes: the per-process file size limit (EFBIG) and
    // a real full file system (ENOSPC).
    for (const bool realDisk : {false, true}) {
        SCOPED_TRACE(realDisk ? "full file system" : "file size limit");
        // The service is let go while its download runs, so the download's
        // end is the service's end, inside the reply's own calls: that crashed.
        for (int run = 0; run < 5; ++run) {
            SCOPED_TRACE(run);
            OfflineHarness h;
            std::optional<SmallDisk> disk;
            if (realDisk) {
                // 512 KiB of space against a 2 MiB body: some write must run out of room.
                disk.emplace(h.downloads, 512 * 1024);
                if (!disk->mounted())
                    GTEST_SKIP() << "no small file system can be mounted here (" << strerror(errno)
                                 << "): ENOSPC is not met";
            }
            fixture::Server server;
            fixture::Reply reply = binary(downloads_test::patternBytes(2 * 1024 * 1024));
            // 256 KiB pieces, so several writes succeed before one fails.
            reply.pieceBytes = 256 * 1024;
            server.reply("GET", "/v.mp4", reply);
            // The service is held only as a temporary, so after flushDisposals the provider is
            // gone and the pending task alone keeps the download alive.
            auto download =
                h.container.read(downloadServiceProvider)->downloadFile(url(server, "/v.mp4"), "v", "course-1", {});
            h.container.flushDisposals();
            ASSERT_FALSE(h.container.exists(downloadServiceProvider));
            {
                // The limit applies only while the download runs and is lifted at the end of the
                // block, before the folder is listed.
                std::optional<FileSizeLimit> limit;
                if (!realDisk) limit.emplace(512 * 1024);
                EXPECT_THROW(runTask(std::move(download)), NotEnoughSpaceError);
            }
            EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
        }
    }
}

TEST(DownloadServiceTest, ATrickleEndsAsATimeOutAndAStreamKeepingThePaceDoesNot) {
    const qint64 length = 1024 * 1024;
    {
        OfflineHarness h;
        fixture::Server server;
        fixture::Reply trickle = binary(downloads_test::patternBytes(length));
        // One byte every 50 ms: far below any useful pace.
        trickle.pieceBytes = 1;
        trickle.pieceInterval = std::chrono::milliseconds(50);
        server.reply("GET", "/v.mp4", trickle);
        auto service = h.container.read(downloadServiceProvider);
        std::atomic<int> progressed{0};
        auto download = service->downloadFile(url(server, "/v.mp4"), "v", "course-1", [&](double) { ++progressed; });
        // Waits for the first progress call so the transfer has begun before the clock jumps.
        ASSERT_TRUE(norvelanta::test::waitUntil([&] { return progressed > 0; }));
        // The deadline its length gives: a trickle meets it.
        const auto deadline =
            std::chrono::milliseconds(DownloadService::deadlineGrace) +
            std::chrono::milliseconds(length * 1000 / DownloadService::minimumBytesPerSecond);
        // Only the harness clock moves, so the timeout is reached without real waiting.
        h.clock->advance(deadline + std::chrono::seconds(2));
        EXPECT_THROW(runTask(std::move(download)), DownloadTimedOutError);
        EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
    }
    {
        // Past the grace period and beyond the length's deadline in all, but
        // never behind the pace: not cut.
        OfflineHarness h;
        fixture::Server server;
        const QByteArray body = downloads_test::patternBytes(length);
        fixture::Reply steady = binary(body);
        // 64 KiB every 5 ms, so progress arrives in sixteen steps.
        steady.pieceBytes = 64 * 1024;
        steady.pieceInterval = std::chrono::milliseconds(5);
        server.reply("GET", "/v.mp4", steady);
        auto service = h.container.read(downloadServiceProvider);
        qint64 credited = 0;
        bool first = true;
        // The first call moves the clock past the grace period. Every call then moves it by 90 %
        // of the time the newly received bytes may take at the minimum pace, e.g. 65536 new bytes
        // move it 65536 * 900 / minimumBytesPerSecond ms, so the download stays ahead of the pace
        // throughout.
        auto download = service->downloadFile(url(server, "/v.mp4"), "v", "course-1", [&](double share) {
            if (first) h.clock->advance(DownloadService::deadlineGrace);
            first = false;
            // Bytes so far, recovered from the share; truncation can lose at most one byte per
            // call.
            const qint64 received = qint64(share * double(length));
            // 90 % of the time the bytes so far allow.
            h.clock->advance(std::chrono::milliseconds((received - credited) * 900 /
                                                       DownloadService::minimumBytesPerSecond));
            credited = received;
        });
        EXPECT_EQ(h.decrypted(runTask(std::move(download))), body);
    }
}

TEST(DownloadServiceTest, AFailedRenameIsAFailureUnlessACompleteFileIsThere) {
    OfflineHarness h;
    fixture::Server server;
    server.reply("GET", "/v.mp4", [] {
        // A stalled reply holds its body until releaseStalled, so the test can change the folder
        // between request and body.
        fixture::Reply reply = fixture::Reply::stalled("late body");
        reply.contentType = "video/mp4";
        return reply;
    }());
    auto service = h.container.read(downloadServiceProvider);

    // A folder took the name meanwhile: nothing is stored, so no success.
    auto download = service->downloadFile(url(server, "/v.mp4"), "v", "course-1", {});
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    // A folder under the final name makes the rename of the finished part file fail.
    ASSERT_TRUE(QDir().mkpath(h.downloads + "/course-1/v"));
    server.releaseStalled();
    EXPECT_THROW(runTask(std::move(download)), DownloadError);
    // The folder stays and the part file is gone.
    EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1"), QStringLiteral("course-1/v")}));

    // Another download of the file finished first: that one stays.
    auto second = service->downloadFile(url(server, "/v.mp4"), "w", "course-1", {});
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 2)));
    // A complete encrypted file under w before the rename: the download accepts it and returns its
    // path instead of failing.
    const QString first = h.storeFile("course-1/w", "first body");
    server.releaseStalled();
    EXPECT_EQ(runTask(std::move(second)), first);
    EXPECT_EQ(h.decrypted(first), QByteArray("first body"));
    EXPECT_EQ(entriesUnder(h.downloads),
              QStringList({QStringLiteral("course-1"), QStringLiteral("course-1/v"), QStringLiteral("course-1/w")}));
}

// The whole file is synced to the disk before it takes its name, so that a
// power cut cannot leave a short file listed as downloaded; a sync that
// fails fails the download and leaves nothing.
TEST(DownloadServiceTest, TheFileIsOnTheDiskBeforeItTakesItsNameAndAFailedSyncLeavesNothing) {
    const QByteArray body = downloads_test::patternBytes(64 * 1024);
    struct Row {
        const char *name;
        int error;
    };
    for (const Row row : {Row{"synced", 0}, Row{"a full disk", ENOSPC}, Row{"a failing disk", EIO}}) {
        SCOPED_TRACE(row.name);
        OfflineHarness h;
        const QString target = h.downloads + QStringLiteral("/course-1/7_lesson");
        // The recording sync stub notes each synced file and whether it already sits under
        // finalName, and fails with `error` when it is nonzero.
        h.disk->finalName = target;
        h.disk->error = row.error;
        fixture::Server server;
        server.reply("GET", "/lesson.mp4", binary(body));
        auto service = h.container.read(downloadServiceProvider);
        auto download = service->downloadFile(url(server, "/lesson.mp4"), "7_lesson", "course-1", {});
        if (row.error == 0) {
            EXPECT_EQ(runTask(std::move(download)), target);
            EXPECT_EQ(h.decrypted(target), body);
        } else if (row.error == ENOSPC) {
            // ENOSPC from the sync is reported as NotEnoughSpaceError; any other sync error is
            // reported as a plain DownloadError.
            EXPECT_THROW(runTask(std::move(download)), NotEnoughSpaceError);
        } else {
            EXPECT_THROW(runTask(std::move(download)), DownloadError);
        }
        const std::vector<RecordingDiskSync::Seen> seen = h.disk->seen();
        // Exactly one sync, of the whole file (header plus body), made while the file had not yet
        // taken its final name.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, FileKey::headerSize + body.size());
        EXPECT_FALSE(seen[0].underFinalName.has_value()) << "synced after it took its name";
        if (row.error != 0) {
            EXPECT_EQ(entriesUnder(h.downloads), QStringList({QStringLiteral("course-1")}));
        }
    }
}

// Part files last written before this run began are an earlier run's;
// a download of this run keeps its own, and files not named as ours stay.
TEST(DownloadServiceTest, StalePartFilesGoAndThoseOfRunningDownloadsStay) {
    OfflineHarness h;
    fixture::Server server;
    fixture::Reply slow = binary(downloads_test::patternBytes(256 * 1024));
    slow.pieceBytes = 64 * 1024;
    slow.pieceInterval = std::chrono::milliseconds(200);
    server.reply("GET", "/v.mp4", slow);
    // The run began a minute ago; the earlier run's files are older.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-60);
    // Part files are named with a dot, the file name, a dot, twelve hex characters and .part;
    // notes.part lacks that form and must stay however old it is.
    const QStringList stale = {"course-1/.3_a.0123456789ab.part", "course-2/.4_b.ba9876543210.part"};
    const QStringList earlier = stale + QStringList{"course-1/3_kept", "course-1/notes.part"};
    for (const QString &entry : earlier) {
        downloads_test::writeFile(h.downloads + '/' + entry, "left by a killed run");
        QFile file(h.downloads + '/' + entry);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Dated an hour before the run began, so they count as left by an earlier run.
        ASSERT_TRUE(file.setFileTime(started.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // Written just now, as a download of this run writes.
    downloads_test::writeFile(h.downloads + "/course-2/.6_d.00aa00aa00aa.part", "this run's");
    // The course folders a killed first download left: one with its part
    // file alone, one empty; both are listed nowhere. One this run made
    // stays, empty or not.
    downloads_test::writeFile(h.downloads + "/course-3/.7_e.abcdefabcdef.part", "left by a killed run");
    {
        QFile part(h.downloads + "/course-3/.7_e.abcdefabcdef.part");
        ASSERT_TRUE(part.open(QIODevice::ReadWrite));
        ASSERT_TRUE(part.setFileTime(started.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir().mkpath(h.downloads + "/course-4"));
    ASSERT_TRUE(QDir().mkpath(h.downloads + "/course-5"));
    // course-3 holds only a stale part file and course-4 is empty; both are two hours old and
    // expected to go. course-5 is new and expected to stay although empty.
    for (const char *old : {"/course-3", "/course-4"})
        std::filesystem::last_write_time((h.downloads + old).toStdString(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));

    auto running = h.container.read(downloadServiceProvider);
    std::atomic<int> progressed{0};
    auto download = running->downloadFile(url(server, "/v.mp4"), "5_c", "course-1", [&](double) { ++progressed; });
    // Waits until the running download has written its own part file, which is newer than
    // `started` and must survive.
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return progressed > 0; }));
    DownloadService::removeStaleParts(h.downloads, started);

    QStringList left = entriesUnder(h.downloads);
    // The own part file carries a suffix the test does not know, so it is found by prefix and
    // suffix and then removed from the comparison.
    const auto ownPart = std::find_if(left.begin(), left.end(), [](const QString &entry) {
        return entry.startsWith("course-1/.5_c.") && entry.endsWith(".part");
    });
    ASSERT_NE(ownPart, left.end()) << left.join(", ").toStdString();
    left.erase(ownPart);
    EXPECT_EQ(left, QStringList({"course-1", "course-2", "course-5", "course-1/3_kept", "course-1/notes.part",
                                 "course-2/.6_d.00aa00aa00aa.part"}));
    EXPECT_NO_THROW(runTask(std::move(download)));
    EXPECT_TRUE(QFileInfo::exists(h.downloads + "/course-1/5_c"));
    // A downloads folder that does not exist must not throw.
    DownloadService::removeStaleParts(h.downloads + "/missing", started);  // no folder: nothing to do
}

// The clean-up stays inside the downloads folder: a course folder that is
// a link to another folder, or a part file that is a link, is not followed,
// and what lies at the other end stays, however old and however named.
TEST(DownloadServiceTest, TheCleanUpFollowsNoLinkOutOfTheDownloadsFolder) {
    OfflineHarness h;
    const QDateTime started = QDateTime::currentDateTime().addSecs(-60);
    const QString outside = h.dir.path() + QStringLiteral("/elsewhere");
    const QStringList theirs = {outside + "/.3_a.0123456789ab.part", outside + "/.4_b.ba9876543210.part"};
    for (const QString &path : theirs) {
        downloads_test::writeFile(path, "not ours");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(started.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir().mkpath(h.downloads + "/course-2"));
    // course-1 is a link to a folder of old, part-named files; 590 adds a part-named link to an
    // outside file. Neither target may be removed.
    ASSERT_TRUE(QFile::link(outside, h.downloads + "/course-1"));
    ASSERT_TRUE(QFile::link(theirs[1], h.downloads + "/course-2/.4_b.ba9876543210.part"));

    DownloadService::removeStaleParts(h.downloads, started);
    for (const QString &path : theirs)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(h.downloads + "/course-1").isSymLink());
}

TEST(DownloadServiceTest, ArgumentsNamingAnythingButOneEntryAreRefusedBeforeAnyIO) {
    OfflineHarness h;
    fixture::Server server;
    server.reply("GET", "/v.mp4", binary("body"));
    const QString good = url(server, "/v.mp4");
    struct Row {
        QString address, fileName, slug;
    };
    // Refused addresses: file and ftp schemes, no host, not an address. Refused slugs and names:
    // empty, ".", "..", path separators of either kind and a drive-like "c:".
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
        // Each slug is also made to climb out, e.g. "a/b" becomes "a/b/.."; the empty slug becomes
        // "..".
        EXPECT_THROW(runTask(service->deleteCourseDownloads(row.slug.isEmpty() ? ".." : row.slug + "/..")),
                     std::invalid_argument);
    }
    // No data folder was created, showing every refusal came before any file operation.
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
    // Snapshot of the whole temporary folder; the refused calls must leave it exactly the same.
    const QStringList before = entriesUnder(h.dir.path());

    // Each path is outside the downloads folder, reaches outside through a link, is a link, or is
    // a folder.
    const QString refused[] = {
        outside + "/secret",
        h.downloads + "/../../outside/secret",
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

    // A stale entry naming a place outside, where nothing is: nothing to do.
    EXPECT_NO_THROW(runTask(service->deleteFile(h.dir.path() + "/moved-away/data/downloads/course-1/a")));
    EXPECT_NO_THROW(runTask(service->deleteFile(outside + "/gone")));

    runTask(service->deleteFile(h.downloads + "/course-1/a"));
    EXPECT_FALSE(QFileInfo::exists(h.downloads + "/course-1/a"));
    // Deleting an already deleted file, or a course never downloaded, is not an error.
    EXPECT_NO_THROW(runTask(service->deleteFile(h.downloads + "/course-1/a")));
    runTask(service->deleteCourseDownloads("course-2"));
    EXPECT_NO_THROW(runTask(service->deleteCourseDownloads("never-downloaded")));
    EXPECT_FALSE(QFileInfo::exists(h.downloads + "/course-2"));
    // The target of the link removed with course-2 is untouched, as is the other course.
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
    // The provider is disposed while the request is stalled; the task must still finish and store
    // the body.
    auto download = h.container.read(downloadServiceProvider)->downloadFile(url(server, "/v.mp4"), "v", "course-1", {});
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    h.container.flushDisposals();
    EXPECT_FALSE(h.container.exists(downloadServiceProvider));

    server.releaseStalled();
    const QString path = runTask(std::move(download));
    EXPECT_EQ(h.decrypted(path), QByteArray("late body"));
}

} // namespace download_service_test
