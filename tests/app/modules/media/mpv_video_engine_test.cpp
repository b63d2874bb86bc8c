#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <mpv/client.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::waitUntil;

constexpr auto kEngineBound = 20s;

class NoEngineEvents final : public VideoEngineEvents {
public:
    void positionChanged(std::chrono::milliseconds) override {}
    void lengthChanged(std::chrono::milliseconds) override {}
    void playingChanged(bool) override {}
    void bufferingChanged(bool) override {}
    void completedChanged(bool) override {}
    void videoSizeChanged(QSize) override {}
    void rateChanged(double) override {}
};

int threadsOfThisProcess() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A player and its view that played and went leave no thread behind: the
// render thread ends, and libmpv's core with its threads is destroyed.
TEST(MpvVideoEngineTest, LeavesNoThreadOnceItHasGone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(player_test::makeVideo(video, player_test::testPicture(QSize(160, 90)), 1, false));
    NoEngineEvents events;
    VideoEngineSettings settings;
    settings.audio = false;
    const auto playOnce = [&] {
        MpvVideoEngine engine(settings, events);
        MpvVideoView view(&engine, {});
        view.resize(160, 90);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto opened = trackRequest(engine.open(video, std::nullopt));
        ASSERT_TRUE(waitUntil([&] { return opened->done; }, kEngineBound));
        ASSERT_TRUE(opened->value);
        engine.play();
        ASSERT_TRUE(waitUntil([&] { return engine.completed(); }, kEngineBound));
    };
    // The first player may start a thread of the platform's that stays.
    const int initial = threadsOfThisProcess();
    playOnce();
    ASSERT_TRUE(waitUntil([&] { return threadsOfThisProcess() <= initial + 1; }, kEngineBound))
        << threadsOfThisProcess() << " threads, " << initial << " before";
    const int before = threadsOfThisProcess();

    playOnce();
    EXPECT_TRUE(waitUntil([&] { return threadsOfThisProcess() <= before; }, kEngineBound))
        << threadsOfThisProcess() << " threads, " << before << " before";
}

// How many files libmpv's playlist holds once it has taken every request
// sent before this one (its core runs requests in the order they came, from
// whichever client); -1 when it cannot tell.
std::int64_t playlistCount(mpv_handle *core) {
    mpv_handle *reader = mpv_create_client(core, "playlist-reader");
    if (reader == nullptr) return -1;
    std::int64_t count = -1;
    constexpr std::uint64_t kReply = 7;
    if (mpv_get_property_async(reader, kReply, "playlist-count", MPV_FORMAT_INT64) >= 0) {
        for (;;) {
            const mpv_event *event = mpv_wait_event(reader, double(kEngineBound.count()));
            if (event->event_id == MPV_EVENT_NONE || event->event_id == MPV_EVENT_SHUTDOWN) break;
            if (event->event_id != MPV_EVENT_GET_PROPERTY_REPLY || event->reply_userdata != kReply) continue;
            const auto *property = static_cast<const mpv_event_property *>(event->data);
            if (event->error >= 0 && property->format == MPV_FORMAT_INT64)
                count = *static_cast<const std::int64_t *>(property->data);
            break;
        }
    }
    mpv_destroy(reader);
    return count;
}

// A file opened before any view has the renderer stays with the engine
// until the renderer is made: handed over earlier, libmpv would find no
// output for its video and play it as sound alone.
TEST(MpvVideoEngineTest, AFileOpenedBeforeTheRendererWaitsForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(QStringLiteral("red.mp4"));
    ASSERT_TRUE(player_test::makeVideo(video, QStringLiteral("color=c=red:s=160x90:r=25"), 1, false));
    NoEngineEvents events;
    VideoEngineSettings settings;
    settings.audio = false;
    MpvVideoEngine engine(settings, events);
    ASSERT_TRUE(engine.isValid());
    auto opened = trackRequest(engine.open(video, std::nullopt));
    EXPECT_EQ(playlistCount(engine.handle()), 0);
    EXPECT_FALSE(opened->done);

    MpvVideoView view(&engine, {});
    view.resize(160, 90);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kEngineBound));
    EXPECT_TRUE(opened->value);
    EXPECT_EQ(playlistCount(engine.handle()), 1);
    EXPECT_TRUE(waitUntil([&] { return engine.videoSize() == QSize(160, 90); }, kEngineBound))
        << engine.videoSize().width() << "x" << engine.videoSize().height();
    QImage picture;
    EXPECT_TRUE(waitUntil(
        [&] {
            picture = view.grab().toImage();
            const QRgb middle = picture.pixel(80, 45);
            return qRed(middle) > 200 && qGreen(middle) < 60 && qBlue(middle) < 60;
        },
        kEngineBound))
        << QColor(picture.pixel(80, 45)).name().toStdString();
}

#ifdef __GLIBC__
void keep(void *pointer) {
    asm volatile("" : : "r"(pointer) : "memory");
}

// Once a player is made, a block as large as a frame is its own mapping,
// given back to the system when freed, even after a larger block has come
// and gone (which raises glibc's own threshold past frames and leaves them
// resident in the arenas once the player goes).
TEST(MpvVideoEngineTest, FramesizedBlocksAreGivenBackWhenFreed) {
    void *larger = std::malloc(8 << 20);
    keep(larger);
    std::free(larger);
    NoEngineEvents events;
    VideoEngineSettings settings;
    settings.audio = false;
    MpvVideoEngine engine(settings, events);
    const std::size_t before = mallinfo2().hblkhd;
    void *frame = std::malloc(2 << 20);
    keep(frame);
    const std::size_t held = mallinfo2().hblkhd;
    std::free(frame);
    EXPECT_GE(held - before, std::size_t(2 << 20));
    EXPECT_EQ(mallinfo2().hblkhd, before);
}
#endif

// Closing the window ends the process even while the player waits for a
// stream that has stopped sending: winding libmpv down keeps nothing
// waiting. Once before the answer's first byte, once in its body (reads
// libmpv cancels as it winds down), and once in a read it cannot cancel,
// which its winding down waits for without end.
TEST(MpvVideoEngineTest, TheProcessEndsAfterTheWindowClosesWhileAReadIsStalled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(QStringLiteral("lesson.mp4"));
    ASSERT_TRUE(player_test::makeVideo(video, player_test::testPicture(QSize(320, 180)), 10, false));
    norvelanta::fixture::Server server;
    server.reply("GET", "/before.mp4", norvelanta::fixture::Reply::stalled());
    // The first piece, then nothing for far longer than the test runs.
    norvelanta::fixture::Reply body = norvelanta::fixture::Reply::text(player_test::readAll(video).toStdString());
    body.contentType = "video/mp4";
    body.pieceBytes = 16 * 1024;
    body.pieceInterval = std::chrono::hours(1);
    server.reply("GET", "/body.mp4", body);

    for (const char *path : {"/before.mp4", "/body.mp4", "stall://lesson.mp4"}) {
        SCOPED_TRACE(path);
        const bool served = path[0] == '/';
        server.clearRequests();
        QProcess helper;
        helper.start(QStringLiteral(STALLED_EXIT_HELPER),
                     {served ? QString::fromStdString(server.url(path)) : QString::fromLatin1(path)});
        ASSERT_TRUE(helper.waitForStarted());
        ASSERT_TRUE(helper.waitForReadyRead(30000)) << helper.readAllStandardError().toStdString();
        if (served) {
            ASSERT_TRUE(server.waitForRequests(1, kEngineBound)) << helper.readAllStandardError().toStdString();
        }
        if (std::string(path) == "/before.mp4") {
            ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }, kEngineBound));
        }
        // Let the player read what came and wait for more.
        QTest::qWait(500);

        helper.write("close\n");
        const bool ended = helper.waitForFinished(30000);
        if (!ended) {
            helper.kill();
            helper.waitForFinished();
        }
        EXPECT_TRUE(ended) << "still running with the read stalled";
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    }
}

} // namespace
