/*
 * Tests the demo backend's catalogue videos end to end. The suite makes the full-size videos once
 * into a temporary folder. Each test then builds a fresh fixture server with every route plus the
 * video routes, and fetches through a QNetworkAccessManager, waiting on each reply with runTask.
 * The tests check that every video URL the catalogue names (walked through the app's courses
 * repository, before and after sign-in) is served as the right quality file. They also check the
 * files' real sizes and length with ffprobe, that unknown names give 404, and that byte ranges are
 * answered. A last test starts the backend binary, stops it while its ffmpeg runs, and reads /proc
 * to check that no ffmpeg or half-made file is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <fstream>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/types.h>

#include "demo_backend.h"
#include "demo_sign_in.h"
#include "features/auth/data/auth_repository.h"
#include "features/courses/data/courses_repository.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "seed/videos.h"
#include "support/api_test_support.h"
#include "support/client.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

using norvelanta::demo::DemoAccounts;
using norvelanta::demo::DemoCatalogue;
using norvelanta::fixture::Server;
using norvelanta::test::finish;
using norvelanta::test::runTask;

namespace {

// The videos are made once for the suite, at their real sizes (some seconds
// of ffmpeg).
class DemoVideosTest : public ::testing::Test {
protected:
    // Failure is stored rather than asserted here, so that each test's SetUp reports it with the
    // error text. The folder is heap-allocated because it must outlive every test in the suite.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        std::string error;
        prepared = norvelanta::demo::prepareDemoVideos(path(), error);
        if (!prepared) failure = error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, while folder is set.
    static std::filesystem::path path() { return folder->path().toStdString(); }

    void SetUp() override {
        ASSERT_TRUE(prepared) << failure;
        norvelanta::demo::registerAllRoutes(server);
        // The video routes are registered after registerAllRoutes, on the same server, and read
        // files from the suite's folder.
        norvelanta::demo::registerVideoRoutes(server, path());
    }

    // An empty range sends no Range header. runTask blocks until the reply is finished and returns
    // status, headers and body.
    norvelanta::test::Answer get(const QString &url, const QByteArray &range = {}) {
        QNetworkRequest request{QUrl(url)};
        if (!range.isEmpty()) request.setRawHeader("Range", range);
        return runTask(finish(nam.get(request)));
    }
    norvelanta::test::Answer getPath(const std::string &path, const QByteArray &range = {}) {
        return get(norvelanta::test::serverUrl(server, path).toString(), range);
    }
    static QByteArray file(const char *name) {
        QFile f(QString::fromStdString((path() / name).string()));
        // An unreadable file gives an empty array, so a comparison against it fails instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every video address the catalogue gives: course videos and their
    // qualities, lecture videos, their qualities and download files.
    std::set<QString> namedVideos() {
        // The set removes duplicates, because a course's cover and its lectures may name the same
        // URL. What is returned depends on whether h is signed in at the time.
        std::set<QString> urls;
        auto courses = h.container.read(coursesRepositoryProvider);
        // Pages through the course list from the first page; the loop ends only when a page says
        // there are no more.
        for (GetCoursesParams params; ; ++params.page) {
            const auto page = runTask(courses->getCourses(params));
            for (const auto &listed : page.data()) {
                const auto course = runTask(courses->getCourseDetails(listed->slug));
                if (course->videoCover && !course->videoCover->isEmpty()) urls.insert(*course->videoCover);
                for (const auto &[label, url] : course->qualities.value_or(jsonread::OrderedMap()))
                    urls.insert(QString::fromStdString(url.get<std::string>()));
                for (const auto &section : runTask(courses->getCourseSections({listed->slug, 1, 1000}))) {
                    for (const auto &lecture : section->lectures) {
                        if (lecture->videoUrl) urls.insert(*lecture->videoUrl);
                        if (lecture->originalUrl) urls.insert(*lecture->originalUrl);
                        for (const auto &[label, url] : lecture->qualities.value_or(jsonread::OrderedMap()))
                            urls.insert(QString::fromStdString(url.get<std::string>()));
                    }
                }
            }
            if (page.hasNoMore()) break;
        }
        return urls;
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline bool prepared = false;
    static inline std::string failure;

    Server server;
    api_test::Harness h{server};
    QNetworkAccessManager nam;
};

TEST_F(DemoVideosTest, EveryVideoTheCatalogueNamesIsServedInItsQuality) {
    // Collected once signed out and once as the learner; the learner must see strictly more URLs,
    // and both sets are checked.
    std::set<QString> urls = namedVideos();
    demo_test::signInAsLearner(h);
    // The learner's courses open their lessons' videos and download files.
    const std::set<QString> learners = namedVideos();
    EXPECT_GT(learners.size(), urls.size());
    urls.insert(learners.begin(), learners.end());

    int qualities = 0, downloads = 0;
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        // Every URL must answer 200 with an MP4 body whose bytes 4 to 7 read "ftyp", the type of
        // an MP4 file's first box.
        const auto video = get(url);
        ASSERT_EQ(video.status, 200);
        EXPECT_EQ(video.contentType, "video/mp4");
        EXPECT_EQ(video.body.mid(4, 4), "ftyp");
        // Each quality is the file of its size, labelled with it.
        const char *expected = url.endsWith("-1080.mp4")  ? "1080p.mp4"
                               : url.endsWith("-720.mp4") ? "720p.mp4"
                               : url.endsWith("-360.mp4") ? "360p.mp4"
                                                          : "auto.mp4";
        EXPECT_TRUE(video.body == file(expected)) << expected;
        // These counts prove that quality and download URLs were both among those checked, not
        // only plain ones.
        qualities += url.endsWith("-360.mp4");
        downloads += url.endsWith("-original.mp4");
    }
    EXPECT_GT(qualities, 0);
    EXPECT_GT(downloads, 0);
    // The sizes really differ.
    EXPECT_NE(file("1080p.mp4").size(), file("360p.mp4").size());
}

// Each quality is a picture of its real size, long enough to seek in, and a
// folder of other sizes (an earlier version's) is made again.
TEST_F(DemoVideosTest, EachQualityHasItsRealSizeAndHalfAMinute) {
    // auto.mp4 is expected at 1280x720, the same size as 720p.mp4.
    const struct {
        const char *file;
        const char *size;
    } cases[] = {
        {"1080p.mp4", "1920x1080"},
        {"720p.mp4", "1280x720"},
        {"360p.mp4", "640x360"},
        {"auto.mp4", "1280x720"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QProcess probe;
        // With noprint_wrappers, ffprobe prints bare key=value lines for the first video stream's
        // width and height and the container's duration.
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                     QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                     QStringLiteral("stream=width,height:format=duration"), QStringLiteral("-of"),
                     QStringLiteral("default=noprint_wrappers=1"),
                     QString::fromStdString((path() / c.file).string())});
        ASSERT_TRUE(probe.waitForFinished(60000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QString width, height;
        double duration = 0;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The text after the first '=' is the value, so "duration=30.0" gives 30.0.
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("width="))) width = value;
            if (line.startsWith(QLatin1String("height="))) height = value;
            if (line.startsWith(QLatin1String("duration="))) duration = value.toDouble();
        }
        EXPECT_EQ((width + QLatin1Char('x') + height).toStdString(), c.size) << out.toStdString();
        // At least 30 seconds, with a tenth of a second of tolerance.
        EXPECT_GE(duration, 30.0 - 0.1) << out.toStdString();
    }

    // A folder an earlier version filled (other files, no note of their
    // sizes) is made again; one that holds these sizes is kept.
    QTemporaryDir other;
    // This part uses the Small sizes in a separate folder, so it does not touch the suite's
    // full-size videos.
    ASSERT_TRUE(other.isValid());
    const std::filesystem::path folder = other.path().toStdString();
    std::string error;
    const auto small = norvelanta::demo::DemoVideoSizes::Small;
    ASSERT_TRUE(norvelanta::demo::prepareDemoVideos(folder, error, small)) << error;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile out(QString::fromStdString((folder / name).string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    const auto startsAsVideo = [&](const char *name) {
        QFile in(QString::fromStdString((folder / name).string()));
        return in.open(QIODevice::ReadOnly) && in.read(8).mid(4, 4) == "ftyp";
    };
    // Overwriting 1080p.mp4 while videos.txt remains leaves the folder taken as made: the next
    // prepare keeps the junk file. Removing videos.txt then makes the prepare rebuild the files,
    // so 1080p.mp4 starts as a video again.
    write("1080p.mp4", "not this version's");
    ASSERT_TRUE(norvelanta::demo::prepareDemoVideos(folder, error, small)) << error;
    EXPECT_FALSE(startsAsVideo("1080p.mp4"));
    std::filesystem::remove(folder / "videos.txt");
    ASSERT_TRUE(norvelanta::demo::prepareDemoVideos(folder, error, small)) << error;
    EXPECT_TRUE(startsAsVideo("1080p.mp4"));
}

TEST_F(DemoVideosTest, NamesTheCatalogueCannotGiveAreNotFound) {
    // Each name fails in one way: an unknown course, an unknown lecture number, a wrong extension,
    // a quality not offered (480), no extension, no slug, or a bare quality file name that is not
    // exposed under the catalogue path.
    const std::string slug = DemoCatalogue::dataStructuresSlug;
    for (const std::string &name : std::vector<std::string>{"nope-course-1.mp4", slug + "-9.mp4", slug + "-intro.mkv", slug + "-1-480.mp4",
                                   slug + "-intro-1080", "-1.mp4", "auto.mp4"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(getPath("/storage/catalogue/videos/" + name).status, 404);
    }
}

TEST_F(DemoVideosTest, AnswersRangesAndRefusesAStartPastTheEnd) {
    // The path is lecture 1 of the data structures course, which is served as auto.mp4, so ranges
    // are checked against that file.
    const std::string path = std::string("/storage/catalogue/videos/") + DemoCatalogue::dataStructuresSlug + "-1.mp4";
    const QByteArray whole = file("auto.mp4");
    const qsizetype length = whole.size();
    ASSERT_GT(length, 1000);
    const QByteArray total = "/" + QByteArray::number(length);
    const struct {
        QByteArray range;
        int status;
        QByteArray contentRange;
        QByteArray body;
    } cases[] = {
        {{}, 200, {}, whole},
        {"bytes=100-199", 206, "bytes 100-199" + total, whole.mid(100, 100)},
        {"bytes=" + QByteArray::number(length - 10) + "-", 206,
         "bytes " + QByteArray::number(length - 10) + "-" + QByteArray::number(length - 1) + total, whole.right(10)},
        {"bytes=-100", 206, "bytes " + QByteArray::number(length - 100) + "-" + QByteArray::number(length - 1) + total,
         whole.right(100)},
        // Past the end: nothing to send, and no wrapped length.
        {"bytes=" + QByteArray::number(length) + "-", 416, "bytes */" + QByteArray::number(length), {}},
        {"bytes=" + QByteArray::number(length + 4000) + "-", 416, "bytes */" + QByteArray::number(length), {}},
        {"bytes=" + QByteArray::number(length + 4000) + "-" + QByteArray::number(length + 5000), 416,
         "bytes */" + QByteArray::number(length), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        const auto answer = getPath(path, c.range);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("Content-Range"), c.contentRange);
        // Content-Length must equal the body sent, which is 0 for a 416.
        EXPECT_EQ(answer.header("Content-Length"), QByteArray::number(c.body.size()));
        EXPECT_TRUE(answer.body == c.body) << answer.body.size() << " bytes";
    }
}

// The state letter of a process ("R", "S", "T" stopped, "Z" ended), empty
// once it is gone; and the ffmpeg that `parent` started, 0 while none runs.
std::string processState(pid_t pid) {
    // A /proc stat line reads "pid (name) S ppid ...". The name may hold ')' itself, so the last
    // ')' is used, and the state letter sits two characters after it.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? std::string() : line.substr(close + 2, 1);
}

// Scans every numeric /proc entry for a process named exactly ffmpeg whose parent is `parent`. For
// "42 (ffmpeg) S 7 ...", close+2 is 'S' and close+4 starts "7", the ppid.
pid_t ffmpegOf(pid_t parent) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t open = line.find('('), close = line.rfind(')');
        // close + 4 must fall inside the line, or there is no ppid to read.
        if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size()) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        const pid_t ppid = std::atoi(line.c_str() + close + 4);
        if (ppid == parent && name == "ffmpeg") return pid;
    }
    return 0;
}

template <class Done> bool waitUntil(Done done, int limitMs) {
    // Polls every 5 ms. It returns true as soon as done() holds and false once limitMs has passed
    // without it.
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

// The backend stopped while its ffmpeg makes the videos at the first start:
// killed, or asked to stop, it takes its ffmpeg along (an ffmpeg left writing
// would write on into the files the next start makes); its ffmpeg ended
// from outside, the backend goes on without videos. No case leaves a file
// under a name that the next start takes as made, and that start makes them.
TEST(DemoVideosMaking, AStopHalfwayLeavesNoFfmpegRunningAndNoHalfVideo) {
    // The first two cases signal the backend while its ffmpeg is held. The third ends the ffmpeg
    // itself and expects the backend to carry on without videos.
    const struct {
        const char *name;
        int signal;
        bool toFfmpeg;
    } cases[] = {
        {"the backend killed", SIGKILL, false},
        {"the backend asked to stop", SIGTERM, false},
        {"its ffmpeg ended", SIGTERM, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir cache;
        ASSERT_TRUE(cache.isValid());
        // The folder mirrors where the backend puts its videos when XDG_CACHE_HOME is set, which
        // the environment below does.
        const std::filesystem::path folder = std::filesystem::path(cache.path().toStdString()) / "norvelanta-demo" / "videos";
        QProcess backend;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        backend.setProcessEnvironment(environment);
        // Port 0 lets the backend pick a free port, so runs never clash.
        backend.start(QStringLiteral(DEMO_BACKEND_BINARY), {QStringLiteral("--port"), QStringLiteral("0")});
        ASSERT_TRUE(backend.waitForStarted(30000));
        const pid_t backendPid = static_cast<pid_t>(backend.processId());
        pid_t ffmpeg = 0;
        // Waits until the backend has started an ffmpeg child; the lambda stores its pid for the
        // signals below.
        ASSERT_TRUE(waitUntil([&] { return (ffmpeg = ffmpegOf(backendPid)) != 0; }, 60000));
        if (c.toFfmpeg) {
            ASSERT_EQ(kill(ffmpeg, c.signal), 0);
            QByteArray said;
            // The backend prints "listening on" only after its videos step, so reading until that
            // text shows it got past the ended ffmpeg.
            while (!said.contains("listening on") && backend.waitForReadyRead(60000))
                said += backend.readAllStandardOutput();
            EXPECT_TRUE(said.contains("listening on")) << said.toStdString();
            EXPECT_TRUE(backend.readAllStandardError().contains("no videos"));
            backend.terminate();
            EXPECT_TRUE(backend.waitForFinished(30000));
        } else {
            // Held where it is, whatever the machine's load: halfway.
            ASSERT_EQ(kill(ffmpeg, SIGSTOP), 0);
            ASSERT_EQ(kill(backendPid, c.signal), 0);
            EXPECT_TRUE(backend.waitForFinished(30000));
        }
        // A stopped ffmpeg goes only by SIGKILL, and goes at once.
        const bool ended = waitUntil(
            [&] {
                const std::string state = processState(ffmpeg);
                return state.empty() || state == "Z";
            },
            10000);
        EXPECT_TRUE(ended) << "ffmpeg still " << processState(ffmpeg);
        // Cleanup so that a failing case does not leave an ffmpeg or backend running into the next
        // case.
        if (!ended) kill(ffmpeg, SIGKILL);
        if (backend.state() != QProcess::NotRunning) {
            backend.kill();
            backend.waitForFinished(30000);
        }
        // After any of the stops, no video file and no videos.txt may exist, so nothing is
        // mistaken for a finished video.
        for (const char *file : norvelanta::demo::DemoVideos::files)
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
        EXPECT_FALSE(std::filesystem::exists(folder / "videos.txt"));

        std::string error;
        // A later prepare in the same folder must succeed, leave no ".part" files, and give a real
        // MP4 for 1080p.mp4.
        ASSERT_TRUE(norvelanta::demo::prepareDemoVideos(folder, error, norvelanta::demo::DemoVideoSizes::Small)) << error;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
        QFile made(QString::fromStdString((folder / "1080p.mp4").string()));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_EQ(made.read(8).mid(4, 4), "ftyp");
    }
}

} // namespace
