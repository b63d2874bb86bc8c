/*
 * Tests the local HTTP server that streams encrypted downloads as plain bytes to media players on
 * the loopback interface. StreamHarness extends the offline downloads harness: it stores files
 * encrypted with the app's key, takes the server from the same state container, starts it and
 * builds stream URLs that carry the file path and a per-server token in the query. Requests go out
 * through the curl and ffprobe programs or a raw socket client. The tests cover ranges, methods,
 * confinement to the downloads folder, token and Host checks, error answers, start-up and key
 * loading, bounded buffering, parallel keep-alive readers, and idle limits.
 */
#include "core/services/local_stream_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/modules/module_loader.h"
#include "core/services/download_service.h"
#include "core/services/file_key.h"
#include "downloads_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/raw_client.h"
#include "support/run_task.h"
#include "support/wait_until.h"

namespace local_stream_server_test {

using downloads_test::OfflineHarness;
using norvelanta::test::runTask;
namespace fixture = norvelanta::fixture;

using Answer = norvelanta::test::HttpAnswer;
using norvelanta::test::RawClient;

// A run of a program to its end; its standard output and error.
struct ProgramRun {
    // Stays -1 when the program did not exit normally.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProgramRun run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // The server answers from its own thread, so blocking here is fine.
    if (!process.waitForFinished(60000)) process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// One request by curl over HTTP/1.1; `extra` goes before the URL.
Answer curl(const QString &url, const QStringList &extra = {}) {
    QTemporaryDir dir;
    const QString bodyFile = dir.filePath(QStringLiteral("body"));
    // -D - writes the received headers to standard output and -o writes the body to a file, so the
    // two can be parsed apart.
    const ProgramRun result =
        run(QStringLiteral(CURL_PROGRAM),
            QStringList{"-sS", "--http1.1", "-D", "-", "-o", bodyFile} + extra + QStringList{url});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    Answer answer;
    const QList<QByteArray> lines = result.out.split('\n');
    // The status line's second word is the code: "HTTP/1.1 206 Partial Content" gives 206.
    if (!lines.isEmpty()) answer.status = lines.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Header names are lower-cased so lookups such as content-range work whatever case the
        // server used. Lines without a colon after the first character, such as the blank line,
        // are skipped.
        if (colon > 0) answer.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    answer.body = downloads_test::readAll(bodyFile);
    return answer;
}

// The modules beside this program, where the stream server lives.
std::shared_ptr<ModuleLoader> modules() {
    return std::make_shared<ModuleLoader>(ModuleLoader::imageFolder());
}

// The read position of this process's descriptor open on `path`, if one is.
std::optional<qint64> openedAt(const QString &path) {
    // Resolved so it can match the fully resolved targets of the /proc descriptor links.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry is a link to what that descriptor has open. On a match, the descriptor's fdinfo
    // file holds the offset in a line such as "pos: 4096", which gives 4096.
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target) continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("pos:")) return line.mid(4).trimmed().toLongLong();
    }
    return std::nullopt;
}

// Counts the times a file is opened.
class OpenWatch {
public:
    // Non-blocking, so opens() can drain the queued events and return as soon as none are left.
    explicit OpenWatch(const QString &path) : m_fd(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(m_fd); }
    // Adds each event queued since the last call to a running total. Each inotify_event is
    // followed by a name of len bytes, so the step is the header size plus len.
    int opens() {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got;
                 at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<inotify_event *>(buffer + at)->len)
                ++m_opens;
        return m_opens;
    }

private:
    int m_fd;
    int m_opens = 0;
};

struct StreamHarness : OfflineHarness {
    // Taken from the harness's container, so the server shares the store and downloads folder that
    // storeFile uses.
    std::shared_ptr<LocalStreamServer> server = container.read(localStreamServerProvider);

    int start() {
        runTask(server->start());
        // Returns 0 when start leaves no port; callers catch that with ASSERT_GT.
        return server->port().value_or(0);
    }
    QString url(const QString &path) const { return server->streamUrl(path); }
    // The stream URL with its query replaced.
    QString withQuery(const QString &query) const {
        // Dereferences the port, so the server must already be started.
        return QStringLiteral("http://127.0.0.1:%1/stream?").arg(*server->port()) + query;
    }
    // Any stream URL carries the same token, so one for a dummy path is enough to extract it.
    QString token() const { return QUrlQuery(QUrl(url(QStringLiteral("/x"))).query()).queryItemValue("token"); }
};

// As HTTP reads a range: one satisfiable range is answered in part, one that
// starts past the file is refused with the file's length, and anything else
// (another unit, another form, a list) is ignored for the whole file.
TEST(LocalStreamServerTest, AnswersTheRangeTableWithThePlainBytes) {
    StreamHarness h;
    LogCapture log;
    const QByteArray plain = downloads_test::patternBytes(1000);
    const QString path = h.storeFile(QStringLiteral("course-1/7_lesson"), plain);
    const int port = h.start();
    ASSERT_GT(port, 0);

    struct Row {
        const char *range; // nullptr: no header
        int status;
        const char *contentRange;
        qint64 start, length;
    };
    // Each row gives the Range header sent, the status, the expected Content-Range, and the slice
    // of plain the body must equal. bytes=-100 takes the last 100 of 1000 bytes, 900-999. A suffix
    // longer than the file, or an end past it, is clipped to the file. A start at or past 1000,
    // and a suffix of zero bytes, are refused with 416.
    const Row rows[] = {
        {nullptr, 200, nullptr, 0, 1000},
        {"bytes=100-", 206, "bytes 100-999/1000", 100, 900},
        {"bytes=100-199", 206, "bytes 100-199/1000", 100, 100},
        {"bytes=990-2000", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=0-99999999999999999999999", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=999-", 206, "bytes 999-999/1000", 999, 1},
        {"bytes=-100", 206, "bytes 900-999/1000", 900, 100},
        {"bytes=-5000", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=37-52", 206, "bytes 37-52/1000", 37, 16},
        {"Bytes = 5-5", 206, "bytes 5-5/1000", 5, 1},
        // Nothing of the file is in range.
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
        {"bytes=5000-", 416, "bytes */1000", 0, 0},
        {"bytes=99999999999999999999999-", 416, "bytes */1000", 0, 0},
        {"bytes=-0", 416, "bytes */1000", 0, 0},
        // Not one range of bytes: ignored.
        {"bytes=500-100", 200, nullptr, 0, 1000},
        {"bytes=abc", 200, nullptr, 0, 1000},
        {"bytes=abc-", 200, nullptr, 0, 1000},
        {"bytes=5", 200, nullptr, 0, 1000},
        {"bytes=+5-10", 200, nullptr, 0, 1000},
        {"bytes=-", 200, nullptr, 0, 1000},
        {"bytes=0-9,20-29", 200, nullptr, 0, 1000},
        {"bytes=0-99,200-299", 200, nullptr, 0, 1000},
        {"items=0-10", 200, nullptr, 0, 1000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.range ? row.range : "no range");
        const QStringList extra = row.range ? QStringList{"-H", QStringLiteral("Range: ") + row.range} : QStringList{};
        const Answer answer = curl(h.url(path), extra);
        EXPECT_EQ(answer.status, row.status);
        EXPECT_EQ(answer.headers.value("content-range"), QByteArray(row.contentRange ? row.contentRange : ""));
        // For a 416 the expected length is 0, matching an empty body.
        EXPECT_EQ(answer.headers.value("content-length"), QByteArray::number(row.length));
        EXPECT_EQ(answer.headers.value("accept-ranges"), QByteArray("bytes"));
        if (row.status != 416) {
            EXPECT_EQ(answer.headers.value("content-type"), QByteArray("video/mp4"));
        }
        // mid(0, 0) is empty, which is what the refused rows must receive.
        EXPECT_EQ(answer.body, plain.mid(row.start, row.length));
    }

    // A stored file of no plain byte: 200 and nothing, range or not.
    const QString empty = h.storeFile(QStringLiteral("course-1/8_empty"), QByteArray());
    // A stored file with no plain bytes answers 200 with length 0 and no Content-Range, even when
    // a range is asked for.
    for (const QStringList &extra : {QStringList{}, QStringList{"-H", "Range: bytes=0-"}}) {
        const Answer answer = curl(h.url(empty), extra);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.headers.value("content-length"), QByteArray("0"));
        EXPECT_FALSE(answer.headers.contains("content-range"));
        EXPECT_TRUE(answer.body.isEmpty());
    }

    // The server logs the port it bound on start.
    const QString started = QStringLiteral("LocalStreamServer started on port %1").arg(port);
    EXPECT_TRUE(std::any_of(log.messages().begin(), log.messages().end(),
                            [&](const LogCapture::Message &m) { return m.text == started; }));
}

// Only GET and HEAD read a stored file; any other method is refused before
// its body is waited for, and a request without the token is still refused
// for that first.
TEST(LocalStreamServerTest, AnswersOnlyGetAndHead) {
    StreamHarness h;
    const QByteArray plain = downloads_test::patternBytes(1000);
    const QString path = h.storeFile(QStringLiteral("course-1/7_lesson"), plain);
    ASSERT_GT(h.start(), 0);

    struct Row {
        QStringList method;
        int status;
        qint64 bodyLength;
    };
    // A POST or PUT with a body, and any method but GET and HEAD, gets 405. HEAD still reports the
    // full length of 1000.
    const Row rows[] = {
        {{"-X", "GET"}, 200, 1000},
        // curl writes the headers as the body of a HEAD: not compared.
        {{"--head"}, 200, -1},
        {{"--data-binary", "0123456789"}, 405, 0},
        {{"-X", "PUT", "--data-binary", "0123456789"}, 405, 0},
        {{"-X", "DELETE"}, 405, 0},
        {{"-X", "OPTIONS"}, 405, 0},
        {{"-X", "PATCH"}, 405, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.method.join(u' ').toStdString());
        const Answer answer = curl(h.url(path), row.method);
        EXPECT_EQ(answer.status, row.status);
        if (row.bodyLength >= 0) {
            EXPECT_EQ(answer.body.size(), row.bodyLength);
        }
        if (row.status == 405) {
            // The 405 names the allowed methods.
            EXPECT_EQ(answer.headers.value("allow"), QByteArray("GET, HEAD"));
        } else {
            EXPECT_EQ(answer.headers.value("content-length"), QByteArray("1000"));
        }
    }
    const QString withoutToken = h.withQuery(QStringLiteral("path=") + QUrl::toPercentEncoding(path));
    // A POST without the token gets 403, not 405, so the token is checked before the method.
    EXPECT_EQ(curl(withoutToken, {"--data-binary", "0123456789"}).status, 403);
}

TEST(LocalStreamServerTest, ServesOnlyStoredFilesInsideTheDownloadsFolder) {
    StreamHarness h;
    const QByteArray plain = downloads_test::patternBytes(64);
    // Unusual characters survive the URL: it is the one way to name a file.
    const QString odd = h.storeFile(QStringLiteral("دورة 1/a+b (1)!'~*.mp4"), plain);
    // A genuinely stored file encrypted with the same key but outside the downloads folder, so
    // only the path check can refuse it.
    const QString outside = h.dir.path() + QStringLiteral("/outside/secret");
    downloads_test::writeFile(outside, h.stored(plain));
    // Another stored file, in a folder beside the downloads folder rather than inside it.
    const QString sibling = h.dir.path() + QStringLiteral("/data/downloads_x/f");
    downloads_test::writeFile(sibling, h.stored(plain));
    // A symlink inside the downloads folder pointing at the outside file; following it must not
    // lead out.
    ASSERT_TRUE(QFile::link(outside, h.downloads + QStringLiteral("/link-out")));
    h.start();

    // In the query, the slash, space, plus and non-ASCII letter are percent-encoded, while !~*'()
    // are left as they are.
    EXPECT_TRUE(h.url(QStringLiteral("/a b/+!~*'()/د"))
                    .contains(QStringLiteral("/stream?path=%2Fa%20b%2F%2B!~*'()%2F%D8%AF&token=")));
    const Answer served = curl(h.url(odd));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, plain);

    const QByteArray token = "&token=" + h.token().toLatin1();
    const QByteArray encodedDownloads = QUrl::toPercentEncoding(h.downloads);
    struct Row {
        const char *name;
        QString url;
        int status;
    };
    // A wrong route is 404, and a missing or empty path is 400. A path outside the folder, one
    // escaping through an encoded dot-dot, one reached via the link, a missing file and a folder
    // are all 404, each with an empty body.
    const Row rows[] = {
        {"other path",
         QStringLiteral("http://127.0.0.1:%1/other?path=%2%3")
             .arg(*h.server->port())
             .arg(QString::fromLatin1(QUrl::toPercentEncoding(odd)), QString::fromLatin1(token)),
         404},
        {"no path", h.withQuery(QString::fromLatin1(token.mid(1))), 400},
        {"empty path", h.withQuery(QStringLiteral("path=") + QString::fromLatin1(token)), 400},
        {"missing file", h.url(h.downloads + QStringLiteral("/course-1/none")), 404},
        {"outside", h.url(outside), 404},
        {"dot dot", h.withQuery("path=" + encodedDownloads + "%2F%2e%2e%2Foutside%2Fsecret" + token), 404},
        {"sibling folder", h.url(sibling), 404},
        {"link out", h.url(h.downloads + QStringLiteral("/link-out")), 404},
        {"a folder", h.url(h.downloads), 404},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Answer answer = curl(row.url);
        EXPECT_EQ(answer.status, row.status);
        EXPECT_TRUE(answer.body.isEmpty());
    }
}

TEST(LocalStreamServerTest, RefusesRequestsWithoutTheTokenOrWithAnotherHostBeforeOpeningAnything) {
    StreamHarness h;
    LogCapture log;
    const QString path = h.storeFile(QStringLiteral("course-1/1_v"), downloads_test::patternBytes(100));
    const int port = h.start();
    // Watching starts only after the server is running, so only opens caused by the requests below
    // count.
    OpenWatch watch(path);
    const QString token = h.token();
    QString wrong = token;
    // Changes one character, so the wrong token has the right length.
    wrong[5] = wrong[5] == u'a' ? u'b' : u'a';
    const QString good = h.url(path);
    const QString query = good.mid(good.indexOf(u'?') + 1);
    // The query's path part alone, with the token cut off.
    const QString pathOnly = query.left(query.indexOf(QStringLiteral("&token=")));

    struct Row {
        const char *name;
        QString url;
        QStringList extra;
        int status;
    };
    // Only the exact token given once passes. Prefixes, extensions, an empty token and duplicates
    // (even of the right value) are all 403. So is any Host other than the loopback address with
    // the port, including localhost.
    const Row rows[] = {
        {"no token", h.withQuery(pathOnly), {}, 403},
        {"wrong token", h.withQuery(pathOnly + "&token=" + wrong), {}, 403},
        {"token prefix", h.withQuery(pathOnly + "&token=" + token.left(10)), {}, 403},
        {"token and more", h.withQuery(pathOnly + "&token=" + token + "0"), {}, 403},
        {"empty token", h.withQuery(pathOnly + "&token="), {}, 403},
        {"token twice", h.withQuery(pathOnly + "&token=" + token + "&token=" + token), {}, 403},
        {"token, then another", h.withQuery(pathOnly + "&token=" + token + "&token=" + wrong), {}, 403},
        {"another, then the token", h.withQuery(pathOnly + "&token=" + wrong + "&token=" + token), {}, 403},
        {"other host", good, {"-H", "Host: evil.example"}, 403},
        {"localhost", good, {"-H", QStringLiteral("Host: localhost:%1").arg(port)}, 403},
        // curl sends one Host header only: this row goes out as it is.
        {"two hosts", good, {"raw", "Host: 127.0.0.1:%1\r\nHost: 127.0.0.1:%1\r\n"}, 403},
        {"no host, HTTP/1.0", good, {"--http1.0", "-H", "Host:"}, 403},
        // The HTTP library refuses it itself, with a page of its own.
        {"no host, HTTP/1.1", good, {"-H", "Host:"}, 400},
        {"no token, another path", QStringLiteral("http://127.0.0.1:%1/other").arg(port), {}, 403},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Answer answer;
        // Raw rows write the request bytes directly to a socket, with %1 filled in by the port.
        if (row.extra.value(0) == QLatin1String("raw")) {
            RawClient client(port);
            client.send("GET " + QUrl(row.url).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n" +
                        row.extra[1].arg(port).toLatin1() + "\r\n");
            answer = client.receiveAnswer();
        } else {
            answer = curl(row.url, row.extra);
        }
        EXPECT_EQ(answer.status, row.status);
        if (row.status == 403) {
            EXPECT_TRUE(answer.body.isEmpty());
        }
    }
    // None of the refused requests opened the file; the good request then does, which shows the
    // watch itself works.
    EXPECT_EQ(watch.opens(), 0);
    EXPECT_EQ(curl(good).status, 200);
    EXPECT_GE(watch.opens(), 1);

    // The token must appear in no log line.
    for (const LogCapture::Message &message : log.messages())
        EXPECT_FALSE(message.text.contains(token)) << message.text.toStdString();
}

TEST(LocalStreamServerTest, FailuresAnswer500AndTheServerGoesOn) {
    StreamHarness h;
    LogCapture log;
    const QByteArray plain = downloads_test::patternBytes(300);
    const QString path = h.storeFile(QStringLiteral("course-1/1_v"), plain);
    const QString plainFile = h.downloads + QStringLiteral("/course-1/not-stored");
    // Plain bytes without the stored header, which the server refuses to stream.
    downloads_test::writeFile(plainFile, plain);
    const QString foreign = h.downloads + QStringLiteral("/course-1/other-key");
    const FileKey otherKey(downloads_test::patternBytes(32, 5));
    // A valid header made with a different key.
    downloads_test::writeFile(foreign, otherKey.newFileHeader() + plain);
    h.start();

    // Two ranges are the client's fault: 400, and nothing in the log.
    EXPECT_EQ(curl(h.url(path), {"-H", "Range: bytes=0-1", "-H", "Range: bytes=2-3"}).status, 400);
    EXPECT_EQ(curl(h.url(plainFile)).status, 500);
    EXPECT_EQ(curl(h.url(foreign)).status, 500);
    // After the failures, the same server still answers ranges correctly.
    const Answer again = curl(h.url(path), {"-H", "Range: bytes=2-3"});
    EXPECT_EQ(again.status, 206);
    EXPECT_EQ(again.body, plain.mid(2, 2));

    QStringList errors;
    for (const LogCapture::Message &message : log.messages())
        if (message.text.startsWith(QStringLiteral("LocalStreamServer Error: "))) errors.append(message.text);
    // Only the two 500s are logged, in request order; the 400 leaves no error line.
    ASSERT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("not an encrypted download")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral("another key")));
    for (const QString &error : errors)
        EXPECT_FALSE(error.contains(h.token()));
}

TEST(LocalStreamServerTest, StartBindsOnceAndRetriesTheKeyUntilItLoads) {
    StreamHarness h;
    // Before start there is no port, and asking for a URL throws.
    EXPECT_EQ(h.server->port(), std::nullopt);
    EXPECT_THROW(h.server->streamUrl(QStringLiteral("/x")), std::logic_error);
    const QString path = h.storeFile(QStringLiteral("course-1/1_v"), "plain bytes");

    // A later run over the same store, whose first key load fails.
    state::Container next(
        {secureStoreProvider.overrideWithValue(h.store), downloadsFolderProvider.overrideWithValue(h.downloads)});
    // A second container over the same store, so the server must load the key the first one saved.
    auto server = next.read(localStreamServerProvider);
    // The first key read fails. start still binds, but requests answer 500 until a later start
    // loads the key.
    h.store->failNext(1);
    runTask(server->start());
    const std::optional<int> port = server->port();
    ASSERT_TRUE(port.has_value());
    EXPECT_EQ(curl(server->streamUrl(path)).status, 500);

    runTask(server->start());
    // A repeated start keeps the same port and only retries the key load.
    EXPECT_EQ(server->port(), port);
    const Answer answer = curl(server->streamUrl(path));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, QByteArray("plain bytes"));
    // Kept for the whole run.
    next.flushDisposals();
    // The container still hands out the same server after pending disposals are flushed.
    EXPECT_EQ(next.read(localStreamServerProvider), server);

    // Calls made while the first runs share its bind and its key load.
    auto store = std::make_shared<downloads_test::SuspendingStore>();
    // Copies the first store's key into a store that counts its reads.
    runTask(
        store->inner.write(EncryptionService::keyStoreKey, h.store->entries().value(EncryptionService::keyStoreKey)));
    state::Container third(
        {secureStoreProvider.overrideWithValue(store), downloadsFolderProvider.overrideWithValue(h.downloads)});
    auto shared = third.read(localStreamServerProvider);
    // Two starts begun before either is awaited.
    auto first = shared->start();
    auto second = shared->start();
    // Read before either task is awaited. The later check shows that awaiting them, in reverse
    // order, leaves the port unchanged, and that the key was read only once.
    const std::optional<int> bound = shared->port();
    runTask(std::move(second));
    runTask(std::move(first));
    EXPECT_EQ(shared->port(), bound);
    EXPECT_EQ(store->reads, 1);
    EXPECT_EQ(curl(shared->streamUrl(path)).body, QByteArray("plain bytes"));
}

// The server is in the media module: without it nothing listens, and the
// failure names the module.
TEST(LocalStreamServerTest, WithoutTheMediaModuleStartFailsAndSaysWhy) {
    // The module loader points at an empty folder, so the media module cannot be found.
    OfflineHarness h;
    QTemporaryDir empty;
    LocalStreamServer server(h.encryption(), std::make_shared<ModuleLoader>(empty.path()), h.downloads);
    QString failure;
    try {
        runTask(server.start());
    } catch (const std::runtime_error &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The error names the missing module file.
    EXPECT_TRUE(failure.contains(QStringLiteral("libapp_media.so"))) << failure.toStdString();
    EXPECT_EQ(server.port(), std::nullopt);
    EXPECT_THROW(server.streamUrl(QStringLiteral("/x")), std::logic_error);
}

TEST(LocalStreamServerTest, ASlowReaderIsServedWithinTheBoundAndALeavingOneLetsGo) {
    StreamHarness h;
    // Plain zeros stored: large, quick to make.
    const qint64 size = 16 * 1024 * 1024;
    const QString path = h.storeFile(QStringLiteral("course-1/big"), QByteArray(size, '\0'));
    const int port = h.start();
    // Path and query only, for a request line written by hand.
    const QByteArray target = QUrl(h.url(path)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    ASSERT_TRUE(target.startsWith("/stream?"));

    {
        RawClient slow(port);
        ASSERT_TRUE(slow.connected());
        slow.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        ASSERT_TRUE(slow.receiveHeaders().startsWith("HTTP/1.1 200"));
        qint64 received = 0;
        bool readSomething = false;
        // 32 reads of 32 KiB, 1 MiB in all. After each read, the test checks how far the server's
        // file position has run ahead of what arrived.
        for (int step = 0; step < 32; ++step) {
            const QByteArray chunk = slow.receive(32 * 1024);
            ASSERT_EQ(chunk, QByteArray(chunk.size(), '\0'));
            received += chunk.size();
            // What the server has read but the client has not: within about
            // 1 MiB plus the client's own small receive buffer.
            const std::optional<qint64> at = openedAt(path);
            ASSERT_TRUE(at.has_value());
            // A position past the header shows the server has read file data, not just opened the
            // file.
            readSomething = readSomething || *at > FileKey::headerSize;
            // Bytes read minus bytes received, which must stay within 1.25 MiB.
            EXPECT_LE(*at - FileKey::headerSize - received, 1024 * 1024 + 256 * 1024) << "step " << step;
        }
        EXPECT_TRUE(readSomething);
        // Leaves in the middle of the body.
    }
    // After the client leaves mid-body, the server closes the file, and a fresh request is still
    // served.
    EXPECT_TRUE(norvelanta::test::waitUntil([&] { return !openedAt(path).has_value(); }));
    const Answer after = curl(h.url(path), {"-H", "Range: bytes=-16"});
    EXPECT_EQ(after.status, 206);
    EXPECT_EQ(after.body, QByteArray(16, '\0'));
}

TEST(LocalStreamServerTest, PlaysADownloadedVideoToRealClients) {
    QTemporaryDir work;
    const QString video = work.filePath(QStringLiteral("lesson.mp4"));
    // Makes a two-second 160x120 test video with ffmpeg.
    const ProgramRun made =
        run(QStringLiteral(FFMPEG_PROGRAM), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                             "testsrc=duration=2:size=160x120:rate=25", "-c:v", "mpeg4", video});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QByteArray plain = downloads_test::readAll(video);
    ASSERT_GT(plain.size(), 1000);

    StreamHarness h;
    // A local fixture origin serves the video, so the real download path encrypts and stores it.
    fixture::Server origin;
    fixture::Reply reply = fixture::Reply::text(plain.toStdString());
    reply.contentType = "video/mp4";
    origin.reply("GET", "/videos/lesson.mp4", reply);
    const QString address = QString::fromStdString(origin.url("/videos/lesson.mp4"));
    auto downloads = h.container.read(downloadServiceProvider);
    const QString stored = runTask(downloads->downloadFile(
        address, DownloadService::generateFileName(address, QStringLiteral("3")), QStringLiteral("course-1"), {}));
    // The stored body after the header differs from the video, showing it was stored encrypted.
    ASSERT_NE(downloads_test::readAll(stored).mid(FileKey::headerSize), plain);
    h.start();

    EXPECT_EQ(curl(h.url(stored)).body, plain);
    // The index of this file is at its end: the probe has to seek there.
    const ProgramRun probe = run(QStringLiteral(FFPROBE_PROGRAM),
                                 {"-v", "error", "-show_entries", "stream=codec_name,width,height:format=duration",
                                  "-of", "default=noprint_wrappers=1", h.url(stored)});
    // ffprobe must read the stream through the server's URL; the facts it prints are then compared
    // with what ffmpeg made.
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    QMap<QByteArray, QByteArray> facts;
    for (const QByteArray &line : probe.out.split('\n'))
        if (line.contains('=')) facts.insert(line.left(line.indexOf('=')), line.mid(line.indexOf('=') + 1).trimmed());
    EXPECT_EQ(facts.value("codec_name"), QByteArray("mpeg4"));
    EXPECT_EQ(facts.value("width"), QByteArray("160"));
    EXPECT_EQ(facts.value("height"), QByteArray("120"));
    // The duration must be within 0.05 s of the two seconds generated.
    EXPECT_NEAR(facts.value("duration").toDouble(), 2.0, 0.05);
}

// A request for a range of the file at `target`, on a kept-alive connection.
QByteArray rangeRequest(const QByteArray &target, int port, qint64 start, qint64 end) {
    // No Connection header, so under HTTP/1.1 the connection stays open for the next request.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nRange: bytes=" +
           QByteArray::number(start) + '-' + QByteArray::number(end) + "\r\n\r\n";
}

TEST(LocalStreamServerTest, ParallelReadersAreServedAtOnceOverConnectionsKeptAlive) {
    OfflineHarness h;
    const QByteArray plain = downloads_test::patternBytes(2 * 1024 * 1024);
    const QString path = h.storeFile(QStringLiteral("course-1/7_lesson"), plain);
    const QString big = h.storeFile(QStringLiteral("course-1/8_big"), QByteArray(16 * 1024 * 1024, '\0'));
    // Built directly with explicit parts rather than taken from the container.
    LocalStreamServer server(h.encryption(), modules(), h.downloads);
    runTask(server.start());
    const int port = server.port().value_or(0);
    ASSERT_GT(port, 0);
    const auto targetOf = [&](const QString &file) {
        return QUrl(server.streamUrl(file)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    };
    const QByteArray target = targetOf(path);

    // A reader that takes nothing of its large answer holds nobody up.
    RawClient stalled(port);
    // Asks for all 16 MiB, then reads only the headers and leaves the body pending.
    stalled.send(rangeRequest(targetOf(big), port, 0, 16 * 1024 * 1024 - 1));
    ASSERT_TRUE(stalled.receiveHeaders().startsWith("HTTP/1.1 206"));

    constexpr int kReaders = 8;
    constexpr int kRanges = 6;
    // Every reader connects before any sends, so their requests overlap.
    std::latch ready(kReaders);
    std::mutex failuresMutex;
    QStringList failures;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.emplace_back([&, reader] {
            // Seeded by reader index, so each reader's ranges repeat from run to run.
            std::mt19937 generator{unsigned(reader)};
            RawClient client(port);
            ready.arrive_and_wait();
            for (int i = 0; i < kRanges; ++i) {
                const qint64 start = qint64(generator() % quint32(plain.size()));
                // Ranges up to 256 KiB long, clipped at the file's end.
                const qint64 end = std::min<qint64>(plain.size() - 1, start + qint64(generator() % (256 * 1024)));
                client.send(rangeRequest(target, port, start, end));
                const Answer answer = client.receiveAnswer();
                // A close header would end keep-alive. Any failure is recorded and stops this
                // reader.
                if (answer.status != 206 || answer.body != plain.mid(start, end - start + 1) ||
                    answer.headers.value("connection").toLower() == "close") {
                    std::lock_guard lock(failuresMutex);
                    failures.append(QStringLiteral("reader %1, range %2: %3, %4 bytes of %5, connection %6")
                                        .arg(reader)
                                        .arg(i)
                                        .arg(answer.status)
                                        .arg(answer.body.size())
                                        .arg(end - start + 1)
                                        .arg(QString::fromLatin1(answer.headers.value("connection"))));
                    return;
                }
            }
        });
    }
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();

    // The held answer is still whole when taken at last, and its connection
    // serves the next range.
    EXPECT_EQ(stalled.receive(16 * 1024 * 1024), QByteArray(16 * 1024 * 1024, '\0'));
    stalled.send(rangeRequest(target, port, 10, 19));
    EXPECT_EQ(stalled.receiveAnswer().body, plain.mid(10, 10));
}

TEST(LocalStreamServerTest, IdleConnectionsNeverStarveARequestWithTheToken) {
    OfflineHarness h;
    const QByteArray plain = downloads_test::patternBytes(1000);
    const QString path = h.storeFile(QStringLiteral("course-1/7_lesson"), plain);
    // Idle connections would stay a minute: only closing the longest idle
    // makes room in time.
    LocalStreamServer::Options options;
    // A bound of 8 connections and a minute of idle time, so waiting out the timeout cannot make
    // room within curl's 20 s.
    options.maxConnections = 8;
    options.idleTimeout = std::chrono::seconds(60);
    LocalStreamServer server(h.encryption(), modules(), h.downloads, options);
    runTask(server.start());
    const int port = server.port().value_or(0);
    ASSERT_GT(port, 0);

    // 1,100 where the descriptors allow it: more than the library's own
    // default limit; in any case far more than the bound.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft descriptor limit toward 1300, within the hard limit.
    if (files.rlim_cur < 1300) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1300);
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Leaves 200 descriptors for the rest of the process. A soft limit of 1300 gives 1100 clients;
    // a hard limit of 1024 gives 824.
    const int idleCount = int(std::min<rlim_t>(1100, files.rlim_cur - 200));
    ASSERT_GE(idleCount, 100) << "too few file descriptors for the test";
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < idleCount; ++i) {
        idle.push_back(std::make_unique<RawClient>(port));
        ASSERT_TRUE(idle.back()->connected()) << i;
        // Some begin a request and never end it.
        if (i % 3 == 0) idle.back()->send("GET /stream?path=");
    }
    // The request must be served even though idle connections far outnumber the bound of 8.
    const Answer answer = curl(server.streamUrl(path), {"--max-time", "20"});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, plain);
}

TEST(LocalStreamServerTest, AnIdleConnectionIsClosedAndASlowReadersIsNot) {
    OfflineHarness h;
    const qint64 size = 16 * 1024 * 1024;
    const QString path = h.storeFile(QStringLiteral("course-1/big"), QByteArray(size, '\0'));
    LocalStreamServer::Options options;
    // Connections idle for a second are closed.
    options.idleTimeout = std::chrono::seconds(1);
    LocalStreamServer server(h.encryption(), modules(), h.downloads, options);
    runTask(server.start());
    const int port = server.port().value_or(0);
    ASSERT_GT(port, 0);
    const QByteArray target = QUrl(server.streamUrl(path)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);

    RawClient reader(port);
    reader.send(rangeRequest(target, port, 0, size - 1));
    ASSERT_TRUE(reader.receiveHeaders().startsWith("HTTP/1.1 206"));
    // Reads 64 KiB and then stops, leaving the rest of the answer pending.
    ASSERT_EQ(reader.receive(64 * 1024).size(), 64 * 1024);
    // Opened after the reader stopped reading: once it is closed, the
    // reader's answer has stood still as long.
    RawClient idle(port);
    ASSERT_TRUE(idle.connected());
    // This connection, which sends nothing, is closed after the idle timeout.
    EXPECT_TRUE(idle.closedByServer());
    // The reader has not read for at least as long, yet its answer is kept and arrives whole.
    EXPECT_EQ(reader.receive(size - 64 * 1024), QByteArray(size - 64 * 1024, '\0'));
}

} // namespace local_stream_server_test
