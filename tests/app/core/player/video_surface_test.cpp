#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::waitUntil;

// Drawing in software on a busy machine can be slow.
constexpr auto kBound = 20s;

// The decoded colours differ a little from the source's after the trip
// through YUV.
bool near(QRgb actual, QColor expected, int tolerance = 24) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

std::string describe(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

class VideoSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(downloads));
        // Red over blue, 16:9.
        ASSERT_TRUE(player_test::makeVideo(
            video,
            QStringLiteral("color=c=red:s=320x90:r=25[top];color=c=blue:s=320x90:r=25[bottom];[top][bottom]vstack"), 2,
            false));
        VideoPlayerOptions options;
        options.audio = false;
        options.downloadsFolder = downloads;
        player = std::make_unique<VideoPlayer>(options);
        ASSERT_TRUE(player->isValid());
    }

    // The surface's picture once it shows the video: red above, blue below.
    bool showsTheVideo(VideoSurface &surface, QImage &picture) {
        return waitUntil(
            [&] {
                picture = surface.grabFramebuffer();
                const int x = picture.width() / 2;
                return near(picture.pixel(x, picture.height() * 3 / 10), Qt::red) &&
                       near(picture.pixel(x, picture.height() * 7 / 10), Qt::blue);
            },
            kBound);
    }

    QTemporaryDir dir;
    QString downloads = dir.filePath(QStringLiteral("downloads"));
    QString video = downloads + QStringLiteral("/colours.mp4");
    std::unique_ptr<VideoPlayer> player;
};

TEST_F(VideoSurfaceTest, DrawsTheVideoContainedOnBlackOnceItsContextExists) {
    // Opened before any surface exists: the file must wait for one, or its
    // video would have nowhere to go.
    auto opened = trackRequest(player->open(video));

    // Taller than 16:9: bands of black above and below.
    VideoSurface surface(player.get());
    surface.resize(320, 240);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    EXPECT_TRUE(surface.attached());

    QImage picture;
    ASSERT_TRUE(showsTheVideo(surface, picture)) << describe(picture.pixel(picture.width() / 2, 60));
    EXPECT_TRUE(near(picture.pixel(160, 5), Qt::black)) << describe(picture.pixel(160, 5));
    EXPECT_TRUE(near(picture.pixel(160, 234), Qt::black)) << describe(picture.pixel(160, 234));
    EXPECT_TRUE(picture.save(QStringLiteral(VIDEO_SURFACE_PNG)));
}

TEST_F(VideoSurfaceTest, ANewWindowGivesANewContextThatTheNextOpenDrawsIn) {
    QWidget first;
    first.resize(320, 180);
    auto *surface = new VideoSurface(player.get(), &first);
    (new QVBoxLayout(&first))->addWidget(surface);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_TRUE(waitUntil([&] { return surface->attached(); }, kBound));
    auto opened = trackRequest(player->open(video));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    QImage picture;
    ASSERT_TRUE(showsTheVideo(*surface, picture));

    // The old context goes (the renderer with it, freed while it was
    // current), the new one gets a renderer of its own.
    QWidget second;
    second.resize(320, 180);
    (new QVBoxLayout(&second))->addWidget(surface);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    ASSERT_TRUE(waitUntil([&] { return surface->attached(); }, kBound));
    auto reopened = trackRequest(player->open(video));
    ASSERT_TRUE(waitUntil([&] { return reopened->done; }, kBound));
    ASSERT_TRUE(reopened->value);
    EXPECT_TRUE(showsTheVideo(*surface, picture)) << describe(picture.pixel(160, 50));
}

TEST_F(VideoSurfaceTest, WhicheverGoesFirstTheRendererIsFreedBeforeIt) {
    {
        VideoSurface surface(player.get());
        surface.resize(160, 90);
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
        ASSERT_TRUE(waitUntil([&] { return surface.attached(); }, kBound));
    }
    EXPECT_FALSE(player->rendererAttached());

    VideoSurface surface(player.get());
    surface.resize(160, 90);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    ASSERT_TRUE(waitUntil([&] { return surface.attached(); }, kBound));
    player.reset();
    EXPECT_FALSE(surface.attached());
    // Without a player it draws black.
    const QImage picture = surface.grabFramebuffer();
    EXPECT_TRUE(near(picture.pixel(80, 45), Qt::black)) << describe(picture.pixel(80, 45));
}

} // namespace
