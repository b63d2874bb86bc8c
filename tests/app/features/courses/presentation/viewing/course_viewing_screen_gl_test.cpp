/*
 * Plays a generated clip through the real video player inside a shown course viewing screen, then
 * checks the picture, the overlay controls and the watermark. A red band stacked over a blue one
 * is encoded to a temporary file and served by a local fixture server. The course names that file
 * as its video, so the screen opens it once the details arrive. The session starts before the
 * screen is built, so the watermark can read its e-mail. The surface is grabbed until both bands
 * show, and a grab of the whole screen is saved to the COURSE_VIEWING_PNG path.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/player/player_test_media.h"
#include "core/player/custom_video_controls.h"
#include "core/player/video_player.h"
#include "core/services/downloads_folder.h"
#include "core/widgets/floating_watermark.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/courses/presentation/viewing/viewing_video_area.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;
using namespace std::chrono_literals;

namespace {

// Opening and drawing in software on a busy machine can be slow.
constexpr auto kBound = 30s;

// Each channel must lie within 60 of the expected one. A grabbed (230, 20, 15) against pure red
// differs by 25, 20 and 15 and passes, while (255, 90, 0) fails on green.
bool near(QRgb pixel, QColor expected) {
    const QColor c(pixel);
    return std::abs(c.red() - expected.red()) < 60 && std::abs(c.green() - expected.green()) < 60 &&
           std::abs(c.blue() - expected.blue()) < 60;
}

// The course video on real libmpv, drawn inline under the controls and the
// learner's e-mail; the picture is left in the build folder.
TEST(CourseViewingScreenOnScreen, PlaysTheCourseVideoInlineUnderTheWatermark) {
    AppLocalizations::load(QStringLiteral("en"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("course.mp4"));
    // Red over blue, 16:9.
    ASSERT_TRUE(player_test::makeVideo(
        file, QStringLiteral("color=c=red:s=320x90:r=25[top];color=c=blue:s=320x90:r=25[bottom];[top][bottom]vstack"),
        6, false));

    Server server;
    Reply video;
    // The whole encoded file becomes the reply body, so the player fetches the clip over HTTP from
    // the fixture server.
    video.body = player_test::readAll(file).toStdString();
    video.contentType = "video/mp4";
    server.reply("GET", "/videos/course.mp4", video);
    json course = course_test::courseJson("live-c", "Live C");
    course["is_enrolled"] = true;
    course["video_cover"] = server.baseUrl() + "/videos/course.mp4";
    // Null qualities give the screen no quality list, so it opens the video_cover address itself.
    course["qualities"] = nullptr;
    server.reply("GET", "/api/v1/courses/show/live-c", Reply::json(json{{"data", course}}.dump()));
    server.reply("GET", "/api/v1/courses/sections/live-c", Reply::json(R"({"data":[]})"));
    server.reply("GET", "/api/v1/courses/reviews/live-c", Reply::json(course_test::pageJson(json::array()).dump()));

    api_test::Harness h{server, api_test::Harness::patient(),
                        {downloadsFolderProvider.overrideWithValue(dir.filePath(QStringLiteral("downloads")))}};
    AuthData auth;
    auth.token = QStringLiteral("t-1");
    auth.user.id = 7;
    auth.user.email = QStringLiteral("salma@example.com");
    // Started before the screen is built, so the watermark has the e-mail from the start.
    h.container.notifier(sessionNotifierProvider).startSession(auth);

    CourseViewingScreen screen(h.container, QStringLiteral("live-c"));
    screen.resize(720, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ASSERT_TRUE(waitUntil([&] { return screen.ready(); }, kBound));
    VideoPlayer *player = screen.player();
    ASSERT_NE(player, nullptr);
    // A position past 300 ms shows that frames are decoding, not only that the source opened.
    ASSERT_TRUE(waitUntil([&] { return player->position() >= 300ms; }, kBound));
    EXPECT_TRUE(player->playing());

    ViewingVideoArea *area = screen.videoArea();
    ASSERT_NE(area->controls(), nullptr);
    EXPECT_TRUE(area->controls()->isVisible());
    EXPECT_EQ(area->watermark()->text(), QStringLiteral("salma@example.com"));
    // The watermark's line stands over the video.
    EXPECT_TRUE(area->watermark()->mark()->isVisible());
    EXPECT_TRUE(area->watermark()->rect().contains(area->watermark()->mark()->geometry().center()));

    QWidget *surface = area->surface();
    ASSERT_NE(surface, nullptr);
    QImage frame;
    // Polls fresh grabs, since the first ones can come before any frame is drawn. With the 320x180
    // clip filling the surface, 3/10 of the height (row 54) lies in the red half and 7/10 (row
    // 126) in the blue.
    ASSERT_TRUE(waitUntil(
        [&] {
            frame = surface->grab().toImage();
            const int x = frame.width() / 2;
            return near(frame.pixel(x, frame.height() * 3 / 10), Qt::red) &&
                   near(frame.pixel(x, frame.height() * 7 / 10), Qt::blue);
        },
        kBound));
    EXPECT_TRUE(screen.grab().toImage().save(QStringLiteral(COURSE_VIEWING_PNG)));
}

} // namespace
