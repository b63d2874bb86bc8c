#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "core/player/custom_video_controls.h"
#include "core/player/overlay_icon_button.h"
#include "core/player/settings_chip.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/player/watermarked_video.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"
#include "state/clock.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/paint_count.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::PaintCount;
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
                picture = surface.grab().toImage();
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

TEST_F(VideoSurfaceTest, DrawsTheVideoContainedOnBlackOnceItExists) {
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
    EXPECT_TRUE(picture.save(QStringLiteral(VIDEO_CONTAINED_PNG)));
}

// As the player screens stack them: the controls over the surface, the
// watermark over both.
TEST_F(VideoSurfaceTest, TheControlsAndTheWatermarkAreDrawnAboveTheFrame) {
    const QString green = downloads + QStringLiteral("/green.mp4");
    ASSERT_TRUE(player_test::makeVideo(green, QStringLiteral("color=c=0x00c800:s=320x180:r=25"), 2, false));
    state::Container container;
    auto *layer = new QWidget;
    auto *layers = new QGridLayout(layer);
    layers->setContentsMargins(0, 0, 0, 0);
    auto *surface = new VideoSurface(player.get());
    layers->addWidget(surface, 0, 0);
    auto *controls = new CustomVideoControls(container, player.get(), {});
    layers->addWidget(controls, 0, 0);
    controls->raise();
    FloatingWatermark watermark(container, QStringLiteral("learner@example.com"), layer, std::chrono::seconds(10));
    watermark.resize(480, 270);
    watermark.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&watermark));
    auto opened = trackRequest(player->open(green));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    ASSERT_TRUE(controls->shown());

    // The frame shows through the controls' dimming layer (half black), at
    // the left edge, clear of the buttons and of the line.
    const QColor dimmed(0, 100, 0);
    QRect mark = watermark.mark()->geometry();
    const QPoint corner = mark.intersects(QRect(0, 40, 30, 40)) ? QPoint(10, 180) : QPoint(10, 60);
    QImage picture;
    ASSERT_TRUE(waitUntil(
        [&] {
            picture = watermark.grab().toImage();
            return near(picture.pixel(corner), dimmed);
        },
        kBound))
        << describe(picture.pixel(corner));

    // White icons of the controls over it: the play button holds pixels far
    // brighter than the dimmed frame.
    auto brightIn = [&](QRect area, int above) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.rect().contains(x, y) && qRed(picture.pixel(x, y)) > above) ++count;
        return count;
    };
    const QRect play(controls->playPauseButton()->mapTo(&watermark, QPoint(0, 0)),
                     controls->playPauseButton()->size());
    EXPECT_GT(brightIn(play, 200), 20);
    // The faint line lightens the frame where it stands (red is 0 in both
    // the frame and the dimming, so any red there is the white text's).
    mark = watermark.mark()->geometry();
    EXPECT_GT(brightIn(mark, 30), 10) << "mark at " << mark.x() << "," << mark.y();
    EXPECT_EQ(brightIn(QRect(corner - QPoint(5, 5), QSize(10, 10)), 30), 0);
    EXPECT_TRUE(picture.save(QStringLiteral(VIDEO_SURFACE_PNG)));
}

// As a lesson plays with the controls shown, what the display has in the
// window is the frame with the controls and the watermark over it, as the
// widgets paint them, while the frames that come repaint neither the
// buttons nor the watermark (the frames carry their pictures).
TEST_F(VideoSurfaceTest, WhatReachesTheWindowHasTheControlsAndTheWatermarkOnIt) {
    const QString green = downloads + QStringLiteral("/green.mp4");
    ASSERT_TRUE(player_test::makeVideo(green, QStringLiteral("color=c=0x00c800:s=320x180:r=25"), 8, false));
    // The controls stay, the watermark stands: their clock does not move.
    auto clock = std::make_shared<state::FakeClock>();
    state::Container container{{state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock))}};
    auto *surface = new VideoSurface(player.get());
    WatermarkedVideo video(container, surface);
    video.watermark()->setText(QStringLiteral("learner@example.com"));
    auto *controls = new CustomVideoControls(container, player.get(), {});
    video.showControls(controls);
    // The box holds them all.
    const std::unique_ptr<QWidget> owner(video.box());
    QWidget *box = owner.get();
    box->resize(480, 270);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    ASSERT_DOUBLE_EQ(box->devicePixelRatioF(), 1.0);
    // The mark stands clear of the seek bar: it lands at random, and over the
    // bar, which paints as the video plays, it would be painted with it.
    video.watermark()->mark()->move(12, 40);
    auto opened = trackRequest(player->open(green));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    int drawn = 0;
    QObject::connect(surface, &VideoSurface::frameDrawn, surface, [&] { ++drawn; });
    player->play();
    ASSERT_TRUE(controls->shown());

    // The window's pixels against the widgets' own picture of the same.
    const QRect mark = video.watermark()->mark()->geometry().translated(video.watermark()->mapTo(box, QPoint(0, 0)));
    QImage shown;
    QImage painted;
    int differing = 0;
    auto windowShowsTheWidgets = [&] {
        shown = box->screen()->grabWindow(box->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        painted = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != painted.size()) return false;
        differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!near(shown.pixel(x, y), painted.pixel(x, y), 6)) ++differing;
        return differing == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return drawn >= 10 && windowShowsTheWidgets(); }, kBound))
        << differing << " pixels differ after " << drawn << " frames";
    // The frame under the dim, a white icon and the watermark's light.
    EXPECT_TRUE(near(shown.pixel(10, 135), QColor(0, 100, 0))) << describe(shown.pixel(10, 135));
    const QRect play(controls->playPauseButton()->mapTo(box, QPoint(0, 0)), controls->playPauseButton()->size());
    auto brightIn = [&](QRect area, int above) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shown.rect().contains(x, y) && qRed(shown.pixel(x, y)) > above) ++count;
        return count;
    };
    EXPECT_GT(brightIn(play, 200), 20);
    EXPECT_GT(brightIn(mark, 30), 10) << "mark at " << mark.x() << "," << mark.y();

    // The grabs above painted every widget apart: their pictures are drawn
    // again once a few frames have come without them painting, then no more.
    // The seek bar, whose handle moves with nearly every frame of this short
    // video, is drawn again by itself for the frames, not painted.
    const int grabbedAt = drawn;
    ASSERT_TRUE(waitUntil([&] { return drawn >= grabbedAt + 6; }, kBound));
    PaintCount still;
    // Frames late on a busy machine have the whole view painted again, and
    // every widget over it with it: then each of the five paints twice (for
    // the window, and its picture again), else never.
    PaintCount view;
    surface->view()->installEventFilter(&view);
    controls->playPauseButton()->installEventFilter(&still);
    controls->settingsChip()->installEventFilter(&still);
    controls->volumeButton()->installEventFilter(&still);
    controls->seekSlider()->installEventFilter(&still);
    video.watermark()->mark()->installEventFilter(&still);
    const int drawnBefore = drawn;
    const int barBefore = controls->seekSlider()->value();
    ASSERT_TRUE(waitUntil([&] { return drawn >= drawnBefore + 15; }, kBound));
    EXPECT_GE(controls->seekSlider()->value() - barBefore, 500) << "the bar stood still";
    EXPECT_LE(still.paints, 2 * 5 * view.whole) << view.whole << " whole paints of the view";
    // While the frames come, they carry the bar as it moves, drawn again
    // where it changed.
    EXPECT_TRUE(waitUntil([&] { return !player->completed() && windowShowsTheWidgets(); }, kBound))
        << differing << " pixels differ";
}

TEST_F(VideoSurfaceTest, MovedToAnotherWindowItDrawsTheNextOpenThere) {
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

    // Nothing ties the drawing to the first window.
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
    const QImage picture = surface.grab().toImage();
    EXPECT_TRUE(near(picture.pixel(80, 45), Qt::black)) << describe(picture.pixel(80, 45));
}

// Only the video area is redrawn for a frame, in the window's own raster
// drawing: no GL surface and no native child window anywhere, the module's
// view filling the surface, and a new frame drawn only when the video has
// one (a 2 s clip at 25 frames a second has 50), near its rate over the
// time it played by its own clock (a busy machine may drop some, never
// most).
TEST_F(VideoSurfaceTest, TheWindowStaysRasterAndFramesComeAtTheVideosRate) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *surface = new VideoSurface(player.get());
    layout->addWidget(surface);
    window.resize(320, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto opened = trackRequest(player->open(video));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    ASSERT_NE(surface->view(), nullptr);
    EXPECT_EQ(surface->view()->geometry(), surface->rect());

    int drawn = 0;
    QObject::connect(surface, &VideoSurface::frameDrawn, surface, [&] { ++drawn; });
    const std::chrono::milliseconds start = player->position();
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->completed(); }, kBound));
    const std::chrono::milliseconds played = player->position() - start;
    ASSERT_GE(played, 1500ms);

    EXPECT_GE(double(drawn), 25.0 * double(played.count()) / 1000.0 / 2)
        << drawn << " frames over " << played.count() << " ms played";
    EXPECT_LE(drawn, 50 + 2);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow)) << child->metaObject()->className();
        EXPECT_FALSE(child->inherits("QOpenGLWidget")) << child->metaObject()->className();
    }
}

} // namespace
