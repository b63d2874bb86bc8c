/*
 * Drives a real VideoPlayer with no video output and no audio through opening, seeking, playing to
 * the end, rate changes and refused sources. It plays clips that player_test::makeVideo writes
 * once per suite into a temporary downloads folder. Each test builds its own player with
 * makePlayer, whose downloadsFolder is that folder. It then either awaits the player's coroutine
 * requests through runTask or polls its state with waitUntil, both bounded by kBound. Web sources
 * come from a local fixture Server, whose stalled replies hold an open in flight while a test
 * checks what settles it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include "core/player/video_player.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;

// libmpv works on threads of its own; a busy machine may be slow to load.
constexpr auto kBound = 20s;

// Files made once for the whole suite.
struct Media {
    // Declared first on purpose: the members below are initialized in declaration order from paths
    // inside this folder.
    QTemporaryDir root;
    QString downloads = root.filePath(QStringLiteral("downloads"));
    QString wide = downloads + QStringLiteral("/wide.mp4");   // 320 x 180, 3 s
    QString small = downloads + QStringLiteral("/small.mp4"); // 160 x 120, 2 s
    // Sits in root but not in downloads, so it is an existing file the player must still refuse.
    QString outside = root.filePath(QStringLiteral("outside.mp4"));
};

// Gives the served bytes the MP4 content type, as a web server hosting a lesson would.
Reply videoReply(const std::string &bytes) {
    Reply reply;
    reply.body = bytes;
    reply.contentType = "video/mp4";
    return reply;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // Media lives on the heap for the whole suite, so ffmpeg runs once and not per test. link.mp4
    // sits inside downloads but points at outside, giving the refusal table a link that leaves the
    // folder.
    static void SetUpTestSuite() {
        media = new Media;
        ASSERT_TRUE(QDir().mkpath(media->downloads));
        ASSERT_TRUE(player_test::makeVideo(media->wide, player_test::testPicture({320, 180}), 3));
        ASSERT_TRUE(player_test::makeVideo(media->small, player_test::testPicture({160, 120}), 2));
        ASSERT_TRUE(QFile::copy(media->small, media->outside));
        ASSERT_TRUE(QFile::link(media->outside, media->downloads + QStringLiteral("/link.mp4")));
    }
    static void TearDownTestSuite() {
        delete media;
        media = nullptr;
    }

    // A failed suite setup leaves no small.mp4, so every test stops here with one clear message
    // instead of failing later on a missing file.
    void SetUp() override {
        ASSERT_TRUE(media != nullptr && QFile::exists(media->small)) << "ffmpeg made no test media";
    }

    // EXPECT rather than ASSERT, since gtest's ASSERT can only be used in functions returning
    // void.
    static std::unique_ptr<VideoPlayer> makePlayer() {
        VideoPlayerOptions options;
        options.videoOutput = VideoPlayerOptions::VideoOutput::None;
        options.audio = false;
        options.downloadsFolder = media->downloads;
        auto player = std::make_unique<VideoPlayer>(options);
        EXPECT_TRUE(player->isValid());
        return player;
    }

    // Yields the bool the open finished with, failing if it takes longer than kBound.
    static bool open(VideoPlayer &player, const QString &source,
                     std::optional<std::chrono::milliseconds> start = std::nullopt) {
        return runTask(player.open(source, start), kBound);
    }

    static inline Media *media = nullptr;
};

TEST_F(VideoPlayerTest, OpensPausedAndReportsEachFilesLengthAndSizeOnTheUiThread) {
    auto player = makePlayer();
    QThread *reportedOn = nullptr;
    QObject::connect(player.get(), &VideoPlayer::lengthChanged, player.get(),
                     [&] { reportedOn = QThread::currentThread(); });

    ASSERT_TRUE(open(*player, media->wide));
    ASSERT_TRUE(waitUntil([&] { return player->videoSize() == QSize(320, 180); }, kBound));
    ASSERT_TRUE(waitUntil([&] { return player->length() > 0ms; }, kBound));
    // The wide clip is 3 s long, so its length must be 3000 ms give or take 100 ms.
    EXPECT_NEAR(double(player->length().count()), 3000, 100);
    EXPECT_EQ(player->position(), 0ms);
    EXPECT_FALSE(player->playing());
    EXPECT_FALSE(player->completed());
    EXPECT_EQ(reportedOn, QCoreApplication::instance()->thread());

    // Made after the first file has settled, so this spy only sees size changes caused by the
    // second open.
    QSignalSpy sizes(player.get(), &VideoPlayer::videoSizeChanged);
    ASSERT_TRUE(open(*player, media->small));
    ASSERT_TRUE(waitUntil([&] { return player->videoSize() == QSize(160, 120); }, kBound));
    EXPECT_TRUE(waitUntil([&] { return std::abs(player->length().count() - 2000) <= 100; }, kBound))
        << player->length().count();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.constLast().at(0).toSize(), QSize(160, 120));

    QSignalSpy playing(player.get(), &VideoPlayer::playingChanged);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->playing(); }, kBound));
    player->pause();
    ASSERT_TRUE(waitUntil([&] { return !player->playing(); }, kBound));
    // Exactly one change per call: true from play, then false from pause.
    ASSERT_EQ(playing.count(), 2);
    EXPECT_TRUE(playing.at(0).at(0).toBool());
    EXPECT_FALSE(playing.at(1).at(0).toBool());
}

TEST_F(VideoPlayerTest, OpensAtAGivenPosition) {
    auto player = makePlayer();
    // 1500 ms into the 3 s clip; the check below allows 60 ms either way for where decoding lands.
    ASSERT_TRUE(open(*player, media->wide, 1500ms));
    // Paused: the position settles where the file was opened, and stays.
    EXPECT_TRUE(waitUntil([&] { return std::abs(player->position().count() - 1500) <= 60; }, kBound))
        << player->position().count();
}

TEST_F(VideoPlayerTest, ASeekCompletesAtItsPositionAndNeedsAFile) {
    auto player = makePlayer();
    // Before any file is open there is nothing to seek in, so the request completes with false.
    EXPECT_FALSE(runTask(player->seek(1000ms), kBound));

    ASSERT_TRUE(open(*player, media->wide));
    EXPECT_TRUE(runTask(player->seek(2000ms), kBound));
    ASSERT_TRUE(waitUntil([&] { return std::abs(player->position().count() - 2000) <= 60; }, kBound))
        << player->position().count();
    EXPECT_TRUE(runTask(player->seek(400ms), kBound));
    ASSERT_TRUE(waitUntil([&] { return std::abs(player->position().count() - 400) <= 60; }, kBound))
        << player->position().count();
}

TEST_F(VideoPlayerTest, ReportsCompletionAtTheEndAndPlaysAgainFromTheStart) {
    auto player = makePlayer();
    ASSERT_TRUE(open(*player, media->wide));
    // From 2600 ms of 3000, only about 400 ms of play remains before the end.
    ASSERT_TRUE(runTask(player->seek(2600ms), kBound));
    QSignalSpy completed(player.get(), &VideoPlayer::completedChanged);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->completed(); }, kBound));
    ASSERT_EQ(completed.count(), 1);
    EXPECT_TRUE(completed.at(0).at(0).toBool());
    // The last frame stays: nothing plays, the position is at the end.
    EXPECT_FALSE(player->playing());
    // Still paused on the last frame, well past 2800 ms rather than back at zero.
    EXPECT_GT(player->position(), 2800ms);

    // Made after completion, so any reported position under 500 ms proves the second play
    // restarted from the start rather than staying at the end.
    QSignalSpy positions(player.get(), &VideoPlayer::positionChanged);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->playing(); }, kBound));
    EXPECT_FALSE(player->completed());
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QList<QVariant> &position : positions)
                if (position.at(0).value<std::chrono::milliseconds>() < 500ms) return true;
            return false;
        },
        kBound));
}

TEST_F(VideoPlayerTest, TheRateIsSetAndEveryOpenStartsAtRateOne) {
    auto player = makePlayer();
    ASSERT_TRUE(open(*player, media->wide));
    EXPECT_TRUE(runTask(player->setRate(2.0), kBound));
    EXPECT_DOUBLE_EQ(player->rate(), 2.0);
    // A rate of zero is refused and leaves the 2.0 set above in place.
    EXPECT_FALSE(runTask(player->setRate(0), kBound));
    EXPECT_DOUBLE_EQ(player->rate(), 2.0);

    // libmpv would keep 2.0 for the next file.
    ASSERT_TRUE(open(*player, media->small));
    // Polled, because the reset to 1.0 may be reported after the open completes.
    EXPECT_TRUE(waitUntil([&] { return player->rate() == 1.0; }, kBound)) << player->rate();
}

TEST_F(VideoPlayerTest, ASourceThatIsNeitherAWebAddressNorADownloadFailsAndStopsPlayback) {
    auto player = makePlayer();
    ASSERT_TRUE(open(*player, media->wide));
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->playing(); }, kBound));

    // Every entry must fail to open without breaking the player; only plain files inside downloads
    // and web addresses with a lower-case scheme are accepted.
    const QString downloads = media->downloads;
    const struct {
        const char *what;
        QString source;
    } refused[] = {
        {"a file outside the folder", media->outside},
        {"a way out through ..", downloads + QStringLiteral("/../outside.mp4")},
        {"a link out of the folder", downloads + QStringLiteral("/link.mp4")},
        {"a relative path", QStringLiteral("downloads/wide.mp4")},
        {"the folder itself", downloads},
        {"a missing file", downloads + QStringLiteral("/missing.mp4")},
        {"the empty text", QString()},
        {"a file: URL of a download", QStringLiteral("file://") + media->wide},
        {"a generated source", QStringLiteral("av://lavfi:testsrc")},
        {"an extractor", QStringLiteral("ytdl://example.com/watch")},
        {"an edit list of a download", QStringLiteral("edl://") + media->wide},
        {"an upper-case scheme", QStringLiteral("HTTP://127.0.0.1:9/wide.mp4")},
    };
    for (const auto &source : refused) {
        EXPECT_FALSE(open(*player, source.source)) << source.what;
        EXPECT_TRUE(player->isValid()) << source.what;
    }
    // The refused opens also stop the file that was playing, and a last good open shows the player
    // still works.
    EXPECT_TRUE(waitUntil([&] { return !player->playing(); }, kBound));
    EXPECT_TRUE(open(*player, media->wide));
}

TEST_F(VideoPlayerTest, ASourceWithPlayerSyntaxStaysOneSourceAndRunsNoCommand) {
    auto player = makePlayer();
    // Names carrying separators, line breaks, property expansion, quotes and non-Latin text, each
    // of which must open as one file name.
    const QString names[] = {
        QStringLiteral("a;quit.mp4"),    QStringLiteral("a\nquit.mp4"),     QStringLiteral("${quit}.mp4"),
        QStringLiteral("a' \"quit.mp4"), QStringLiteral("a #% + عربي.mp4"),
    };
    for (const QString &name : names) {
        const QString path = media->downloads + QLatin1Char('/') + name;
        // The folder outlives this test, so a name is copied only once; QFile::copy will not
        // overwrite an existing file.
        ASSERT_TRUE(QFile::exists(path) || QFile::copy(media->small, path)) << name.toStdString();
        EXPECT_TRUE(open(*player, path)) << name.toStdString();
        EXPECT_TRUE(player->isValid()) << name.toStdString();
    }

    Server server;
    const std::string clip = player_test::readAll(media->small).toStdString();
    // Every request must carry the whole path; a request for /clip.mp4 alone would mean the text
    // after the semicolon had been split off.
    server.reply("GET", "/clip.mp4;quit", videoReply(clip));
    EXPECT_TRUE(open(*player, QString::fromStdString(server.url("/clip.mp4;quit"))));
    ASSERT_GE(server.requestCount(), 1u);
    for (const auto &request : server.requests())
        EXPECT_EQ(request.path, "/clip.mp4;quit");

    // A line break inside a URL: at worst a broken request, never a command.
    server.clearRequests();
    (void)open(*player, QString::fromStdString(server.url("/clip.mp4\nquit")));
    // The open may fail, but a request for /clip.mp4 alone would show the line break had split the
    // source in two.
    for (const auto &request : server.requests())
        EXPECT_NE(request.path, "/clip.mp4");
    EXPECT_TRUE(player->isValid());
    EXPECT_TRUE(open(*player, media->wide));
}

TEST_F(VideoPlayerTest, AnOpenIsSettledOnlyByItsOwnFile) {
    Server server;
    const std::string clip = player_test::readAll(media->small).toStdString();
    Reply slow = videoReply(clip);
    // The stall holds the reply, so the second open stays in flight while the first one's events
    // arrive.
    slow.stall = true;
    server.reply("GET", "/slow.mp4", slow);
    auto player = makePlayer();

    auto first = trackRequest(player->open(media->wide));
    auto second = trackRequest(player->open(QString::fromStdString(server.url("/slow.mp4"))));
    // Waits until the server has seen the second open's request, so both opens have truly started.
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1, kBound), kBound + 1s));
    // The first file has ended (or loaded) by now; its events must not
    // settle the second open.
    QCoreApplication::sendPostedEvents(player.get());
    // The first open completes with false once the second replaces it, and none of its events
    // complete the second.
    EXPECT_TRUE(first->done);
    EXPECT_FALSE(first->value);
    EXPECT_FALSE(second->done);

    // Once the stalled reply goes through, the second open completes with true and shows the small
    // clip's 160 x 120.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return second->done; }, kBound));
    EXPECT_TRUE(second->value);
    EXPECT_TRUE(waitUntil([&] { return player->videoSize() == QSize(160, 120); }, kBound));
}

TEST_F(VideoPlayerTest, DestroyingThePlayerDuringAnOpenFailsTheOpenAndWindsTheCoreDown) {
    Server server;
    server.reply("GET", "/stalled.mp4", Reply::stalled());
    auto player = makePlayer();
    // The stalled reply never answers, so this open can only finish when the player goes away.
    auto outcome = trackRequest(player->open(QString::fromStdString(server.url("/stalled.mp4"))));
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1, kBound), kBound + 1s));

    // Destroys the player while its open is still waiting on the server.
    player.reset();
    // Never inside the destructor: on a later turn of the loop.
    EXPECT_FALSE(outcome->done);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }, kBound));
    // The abandoned open completes with false instead of hanging, and the wait on the global
    // thread pool below checks the core's threads still stop within kBound.
    EXPECT_FALSE(outcome->value);
    // The core stops although the server never answers.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(int(std::chrono::milliseconds(kBound).count())));
}

} // namespace
