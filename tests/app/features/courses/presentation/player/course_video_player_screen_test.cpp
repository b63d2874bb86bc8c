/*
 * Tests CourseVideoPlayerScreen by pushing it on a Navigator that has two routes, a plain /main
 * page and the player. It plays lesson files encrypted into an offline downloads harness, and some
 * cases use plain, foreign or unreachable sources. Each test waits on opening() and ready() within
 * a generous bound, then checks which of the loading, spinner, error, control and surface widgets
 * are shown. Together they cover playback under the session's email, failed opens with retry and
 * delete, keyboard and full-screen handling, back-button placement in both directions, pausing
 * under other pages, quality switches that resume in place, and leaving mid-open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app/core/player/player_test_media.h"
#include "app/core/services/downloads_test_support.h"
#include "app/features/profile/presentation/downloads_test_support.h"
#include "core/player/custom_video_controls.h"
#include "core/player/overlay_icon_button.h"
#include "core/player/settings_chip.h"
#include "core/player/video_error_view.h"
#include "core/player/video_player.h"
#include "core/widgets/app_buttons.h"
#include "core/player/video_surface.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/local_stream_server.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "generated/l10n/app_localizations.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::waitUntil;

// Opening and drawing in software on a busy machine can be slow.
constexpr auto kBound = 30s;

// Folder and file names with what a URL would otherwise misread.
const QString kCourseFolder = QStringLiteral("course 100% #1 + دورة");
const QString kLessonName = QStringLiteral("lesson #2 + 50% درس.mp4");

// The player builder takes the route argument as a CourseVideoPlayerArgs pointer. That any_cast
// gives null on any other type, and then the builder returns no page.
std::vector<AppRoute> playerRoutes() {
    return {labelRoute(QStringLiteral("/main")),
            {QStringLiteral("/course_video_player"), QStringLiteral("/course_video_player"),
             [](state::Container &c, const RouteRequest &request) -> QWidget * {
                 const auto *args = std::any_cast<CourseVideoPlayerArgs>(&request.argument);
                 return args ? new CourseVideoPlayerScreen(c, args->url, args->qualities) : nullptr;
             }}};
}

class CourseVideoPlayerScreenTest : public ::testing::Test {
protected:
    // The secure store, the downloads folder and the preferences all come from the harness. h is
    // declared first, so it exists before container reads it.
    CourseVideoPlayerScreenTest()
        : container({secureStoreProvider.overrideWithValue(h.store),
                     downloadsFolderProvider.overrideWithValue(h.downloads),
                     preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                         PreferencesStore::open(h.dir.filePath(QStringLiteral("prefs.json")))))}),
          navigator((AppLocalizations::load(QStringLiteral("en")), container), playerRoutes(),
                    QStringLiteral("/main")) {
        navigator.resize(640, 480);
        navigator.show();
    }

    // A stored (encrypted) lesson of `seconds` at `relative` in the downloads
    // folder, made of a moving picture of `size`.
    QString storedLesson(const QString &relative, QSize size, double seconds = 4) {
        // Each call writes plain.mp4 in the harness folder again, then encrypts it into the
        // downloads folder at relative. It returns an empty path if the video cannot be made, so
        // callers assert on the result.
        const QString plain = h.dir.filePath(QStringLiteral("plain.mp4"));
        if (!player_test::makeVideo(plain, player_test::testPicture(size), seconds, false)) return {};
        return h.storeFile(relative, player_test::readAll(plain));
    }

    // The push result is discarded. The current page is cast instead, and the result is null when
    // the route built no player.
    CourseVideoPlayerScreen *push(const QString &url, std::optional<CourseVideoPlayerScreen::Qualities> qualities = {}) {
        (void)navigator.push(QStringLiteral("/course_video_player"), CourseVideoPlayerArgs{url, std::move(qualities)});
        return qobject_cast<CourseVideoPlayerScreen *>(navigator.currentPage());
    }

    // Only the email differs between calls. Each call starts a new session, and the watermark test
    // relies on that to see its text follow a second sign-in.
    void signIn(const QString &email) {
        AuthData auth;
        auth.token = QStringLiteral("t-1");
        auth.user.id = 7;
        auth.user.email = email;
        auth.user.name = QStringLiteral("Salma");
        container.notifier(sessionNotifierProvider).startSession(auth);
    }

    downloads_test::OfflineHarness h;
    state::Container container;
    Navigator navigator;
};

TEST_F(CourseVideoPlayerScreenTest, PlaysAStoredLessonThroughTheStreamServerUnderTheLearnersEmail) {
    // The lesson's path contains #, %, + and a space, so playback shows the screen reads it as a
    // file path and not as a URL.
    const QString path = storedLesson(kCourseFolder + u'/' + kLessonName, QSize(320, 240));
    ASSERT_FALSE(path.isEmpty());
    signIn(QStringLiteral("salma@example.com"));

    CourseVideoPlayerScreen *screen = push(path);
    ASSERT_NE(screen, nullptr);
    // The spinner until the file is open; the surface is already there.
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->loadingView()->isVisible());
    EXPECT_TRUE(screen->surface()->isVisible());
    // The controls do not exist until the source is ready.
    EXPECT_EQ(screen->controls(), nullptr);

    // The wait ends when opening stops, whatever the result, so ready is asserted separately.
    ASSERT_TRUE(waitUntil([&] { return !screen->opening(); }, kBound));
    ASSERT_TRUE(screen->ready());
    EXPECT_FALSE(screen->loadingView()->isVisible());
    ASSERT_NE(screen->controls(), nullptr);
    EXPECT_TRUE(screen->controls()->isVisible());
    // No qualities: the chip reads "Auto" and the file plays from the start.
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("Auto"));
    EXPECT_EQ(screen->controls()->settingsChip()->label()->text(), QStringLiteral("Auto"));
    // Reaching 300 ms shows playback advancing. A failure prints the position reached.
    ASSERT_TRUE(waitUntil([&] { return screen->player()->position() >= 300ms; }, kBound))
        << screen->player()->position().count();
    EXPECT_TRUE(screen->player()->playing());

    // The box takes the video's shape (4:3), the watermark and the video fill it.
    ASSERT_TRUE(waitUntil([&] { return screen->player()->videoSize() == QSize(320, 240); }, kBound));
    EXPECT_NEAR(screen->videoBox()->ratio(), 4.0 / 3.0, 1e-6);
    const QSize shown = screen->watermark()->size();
    // The 0.02 tolerance absorbs rounding of the watermark's size to whole pixels.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 4.0 / 3.0, 0.02);
    EXPECT_EQ(screen->surface()->size(), shown);
    EXPECT_EQ(screen->controls()->size(), shown);

    // The e-mail follows the session, and is empty without one.
    EXPECT_EQ(screen->watermark()->text(), QStringLiteral("salma@example.com"));
    // Signing in again changes the watermark without reopening the video.
    signIn(QStringLiteral("omar@example.com"));
    EXPECT_EQ(screen->watermark()->text(), QStringLiteral("omar@example.com"));
    // runTask drives the session-clearing task to its end before the empty text is checked.
    norvelanta::test::runTask(container.notifier(sessionNotifierProvider).clearSessionData());
    EXPECT_EQ(screen->watermark()->text(), QString());
}

TEST_F(CourseVideoPlayerScreenTest, ASourceThatCannotBeOpenedSaysSoWithRetryAndTheWayBack) {
    // outside sits in the harness folder, not in the downloads folder.
    const QString outside = h.dir.filePath(QStringLiteral("outside.mp4"));
    ASSERT_TRUE(player_test::makeVideo(outside, player_test::testPicture(QSize(160, 90)), 1, false));
    // notStored is a plain, unencrypted copy placed inside the downloads folder.
    const QString notStored = h.downloads + QStringLiteral("/plain.mp4");
    downloads_test::writeFile(notStored, player_test::readAll(outside));
    // A second harness encrypts foreign, so the screen cannot read it with this harness's key.
    downloads_test::OfflineHarness other;
    const QString foreign = h.downloads + u'/' + kCourseFolder + QStringLiteral("/foreign.mp4");
    downloads_test::writeFile(foreign, other.stored(player_test::readAll(outside)));
    const AppLocalizations &english = AppLocalizations::of(QStringLiteral("en"));
    const struct {
        const char *what;
        QString source;
        LessonSourceOutcome outcome;
        QString message;
    } cases[] = {
        {"a stored file that is gone", h.downloads + u'/' + kCourseFolder + QStringLiteral("/gone.mp4"),
         LessonSourceOutcome::unreadableFile, english.videoPlayerScreenUnreadableDownloadMessage()},
        {"a file outside the downloads folder", outside, LessonSourceOutcome::unreadableFile,
         english.videoPlayerScreenUnreadableDownloadMessage()},
        {"a file not stored encrypted", notStored, LessonSourceOutcome::unreadableFile,
         english.videoPlayerScreenUnreadableDownloadMessage()},
        {"a stored file written under another key", foreign, LessonSourceOutcome::unreadableFile,
         english.videoPlayerScreenUnreadableDownloadMessage()},
        {"a web address nothing answers", QStringLiteral("http://127.0.0.1:9/none.mp4"), LessonSourceOutcome::failed,
         english.videoPlayerScreenCannotPlayMessage()},
    };
    // The four file cases fail as unreadableFile with the download message. The unreachable
    // address fails as failed with the cannot-play message.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CourseVideoPlayerScreen *screen = push(c.source);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !screen->opening(); }, kBound));
        EXPECT_FALSE(screen->ready());
        EXPECT_EQ(screen->failure(), c.outcome);
        // The loading view stays visible and holds the error view, while its spinner is hidden.
        EXPECT_TRUE(screen->loadingView()->isVisible());
        EXPECT_FALSE(screen->spinner()->isVisible());
        ASSERT_TRUE(screen->errorView()->isVisible());
        EXPECT_EQ(screen->errorView()->message()->text(), c.message);
        EXPECT_TRUE(screen->errorView()->retryButton()->isVisible());
        // Not in the downloads list: nothing to delete.
        EXPECT_FALSE(screen->errorView()->deleteButton()->isVisible());
        EXPECT_EQ(screen->controls(), nullptr);
        // The back button shows even though there are no controls, so the learner can still leave.
        EXPECT_TRUE(screen->backButton()->isVisible());

        // Retry opens again: the spinner, then the failure once more.
        QTest::mouseClick(screen->errorView()->retryButton(), Qt::LeftButton);
        // Right after the click the screen is opening again with its spinner visible, before any
        // event loop turn.
        EXPECT_TRUE(screen->opening());
        EXPECT_TRUE(screen->spinner()->isVisible());
        EXPECT_FALSE(screen->errorView()->isVisible());
        ASSERT_TRUE(waitUntil([&] { return !screen->opening(); }, kBound));
        EXPECT_EQ(screen->failure(), c.outcome);
        EXPECT_TRUE(screen->errorView()->isVisible());

        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        // Back returns to /main at once, without a wait.
        EXPECT_EQ(navigator.currentName(), QStringLiteral("/main"));
    }
}

TEST_F(CourseVideoPlayerScreenTest, AListedLessonThatCannotBeReadIsDeletedThroughTheDownloadsList) {
    downloads_test::OfflineHarness other;
    const QString plain = h.dir.filePath(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(player_test::makeVideo(plain, player_test::testPicture(QSize(160, 90)), 1, false));
    const QString foreign = h.downloads + u'/' + kCourseFolder + QStringLiteral("/foreign.mp4");
    downloads_test::writeFile(foreign, other.stored(player_test::readAll(plain)));
    const QString kept = storedLesson(kCourseFolder + QStringLiteral("/kept.mp4"), QSize(160, 90), 1);
    signIn(QStringLiteral("salma@example.com"));
    DownloadsNotifier &downloads = container.notifier(downloadsNotifierProvider);
    // foreign is listed as lecture 41 and kept as lecture 42, both under the same course.
    for (const DownloadedLesson &lesson : {downloads_list_test::lesson(41, foreign), downloads_list_test::lesson(42, kept)})
        norvelanta::test::runTask(downloads.addDownloadedLesson(QStringLiteral("Calculus"), QStringLiteral("calculus"),
                                                                QString(), lesson));
    ASSERT_TRUE(downloads.isLectureDownloaded(41));

    CourseVideoPlayerScreen *screen = push(foreign);
    ASSERT_NE(screen, nullptr);
    // A listed lesson names the window by its title.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("41. Lesson"));
    ASSERT_TRUE(waitUntil([&] { return !screen->opening(); }, kBound));
    ASSERT_EQ(screen->failure(), LessonSourceOutcome::unreadableFile);
    ASSERT_TRUE(screen->errorView()->deleteButton()->isVisible());

    // In Arabic, the same failure in Arabic.
    const AppLocalizations &arabic = AppLocalizations::of(QStringLiteral("ar"));
    // Changing the live screen's locale retranslates the error view's message and buttons.
    screen->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(screen->errorView()->message()->text(), arabic.videoPlayerScreenUnreadableDownloadMessage());
    EXPECT_EQ(screen->errorView()->deleteButton()->text(), arabic.videoPlayerScreenDeleteDownloadButtonLabel());
    EXPECT_EQ(screen->errorView()->retryButton()->text(), arabic.noInternetConnectionScreenRetryButtonLabel());
    // The check that the Arabic text differs from the English keeps the comparisons above
    // meaningful.
    EXPECT_NE(arabic.videoPlayerScreenUnreadableDownloadMessage(),
              AppLocalizations::of(QStringLiteral("en")).videoPlayerScreenUnreadableDownloadMessage());

    // The file and its entry go; the other lesson stays; back to where the
    // learner came from.
    QTest::mouseClick(screen->errorView()->deleteButton(), Qt::LeftButton);
    // Delete removes the unreadable lecture's entry and its file, keeps the other lecture and its
    // file, and then leaves the player.
    ASSERT_TRUE(waitUntil([&] { return !downloads.isLectureDownloaded(41); }, kBound));
    EXPECT_FALSE(QFile::exists(foreign));
    EXPECT_TRUE(downloads.isLectureDownloaded(42));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(waitUntil([&] { return navigator.currentName() == QStringLiteral("/main"); }, kBound));
}

TEST_F(CourseVideoPlayerScreenTest, ThePlayersKeysDriveTheVideoAndEscLeavesFullScreenBeforeGoingBack) {
    // The eight-second video leaves room for a seek of five seconds forward.
    const QString path = storedLesson(kCourseFolder + u'/' + kLessonName, QSize(160, 90), 8);
    ASSERT_FALSE(path.isEmpty());
    CourseVideoPlayerScreen *screen = push(path);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->player()->playing(); }, kBound));
    // The window must be active so that key clicks reach the focus widget.
    navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    // Focus on the page itself: it took it when shown.
    ASSERT_TRUE(screen->hasFocus() || screen->isAncestorOf(QApplication::focusWidget()));
    VideoPlayer *player = screen->player();

    // Space pauses the playing video and K starts it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !player->playing(); }, kBound));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K);
    ASSERT_TRUE(waitUntil([&] { return player->playing(); }, kBound));
    // The player is paused directly, and the wait requires a nonzero position, so the seek has a
    // fixed baseline.
    player->pause();
    ASSERT_TRUE(waitUntil([&] { return !player->playing() && player->position() > 0ms; }, kBound));
    const std::chrono::milliseconds at = player->position();
    // Right moves at least 5 s forward and Left moves back again. For example, paused at 1200 ms,
    // Right reaches at least 6200 ms, then Left drops below 6200 ms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return player->position() >= at + 5s; }, kBound)) << player->position().count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return player->position() < at + 5s; }, kBound)) << player->position().count();

    // F and Esc: the window's full screen, back to its former state, and
    // Esc leaves it before it goes back.
    for (const Qt::WindowState former : {Qt::WindowMaximized, Qt::WindowNoState}) {
        // In both passes F turns on full screen. Esc then restores the earlier maximised or normal
        // state and stays on the player.
        navigator.setWindowState(former);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
        EXPECT_TRUE(screen->controls()->fullScreen());
        EXPECT_EQ(navigator.windowState(), Qt::WindowStates(Qt::WindowFullScreen));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(screen->controls()->fullScreen());
        EXPECT_EQ(navigator.windowState(), Qt::WindowStates(former));
        EXPECT_EQ(navigator.currentPage(), screen);
    }
    // The button too.
    QTest::mouseClick(screen->controls()->fullScreenButton(), Qt::LeftButton);
    // The button toggles the window's full screen both ways.
    EXPECT_TRUE(navigator.isFullScreen());
    QTest::mouseClick(screen->controls()->fullScreenButton(), Qt::LeftButton);
    EXPECT_FALSE(navigator.isFullScreen());
    // Outside full screen, Esc pops the player.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return navigator.currentName() == QStringLiteral("/main"); }, kBound));

    // Alt+Left goes back as well, by the rule every pushed screen shares.
    screen = push(path);
    ASSERT_NE(screen, nullptr);
    // A turn of the event loop lets the new page take the focus. The key goes to the screen if
    // nothing has focus.
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return navigator.currentName() == QStringLiteral("/main"); }, kBound));
}

TEST_F(CourseVideoPlayerScreenTest, TheBackButtonStandsAtTheStartOfTheReadingDirection) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The window already shown, or given its size while hidden and shown
        // only after the page came (as at start): either way the page's own
        // layout gives the body its width after the page's first resize.
        for (const bool shownAfter : {false, true}) {
            SCOPED_TRACE(std::string(direction == Qt::RightToLeft ? "right to left" : "left to right") +
                         (shownAfter ? ", window shown after" : ", window shown"));
            // As the app sets it: before the screen is made, which then starts
            // in it (no change of direction comes to place the button again).
            QApplication::setLayoutDirection(direction);
            navigator.setLayoutDirection(direction);
            // Another size than a widget's default, so that a width taken
            // before the layout ran shows.
            if (shownAfter) navigator.hide();
            // The two passes use different widths, 900 and 1000, so a width taken from the wrong
            // time would show as a misplaced button.
            navigator.resize(shownAfter ? 1000 : 900, 560);
            // The unreachable source still shows the back button, and placing it needs no video.
            CourseVideoPlayerScreen *screen = push(QStringLiteral("http://127.0.0.1:9/none.mp4"));
            ASSERT_NE(screen, nullptr);
            if (shownAfter) navigator.show();
            // Where the first frame draws it: no turn of the event loop yet.
            const QRect back(screen->backButton()->mapTo(screen, QPoint(0, 0)), screen->backButton()->size());
            // The button sits 16 pixels from the top and 16 pixels from the start edge. In right
            // to left that edge is measured as width - 1 - right.
            EXPECT_EQ(back.top(), 16);
            if (direction == Qt::RightToLeft) {
                EXPECT_EQ(screen->width() - 1 - back.right(), 16);
            } else {
                EXPECT_EQ(back.left(), 16);
            }
            // Also after the window changes its size.
            navigator.resize(800, 500);
            QCoreApplication::processEvents();
            const QRect moved(screen->backButton()->mapTo(screen, QPoint(0, 0)), screen->backButton()->size());
            EXPECT_EQ(direction == Qt::RightToLeft ? screen->width() - 1 - moved.right() : moved.left(), 16);
            QTest::mouseClick(screen->backButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return navigator.currentName() == QStringLiteral("/main"); }, kBound));
        }
    }
    // The application's direction is global, so it is reset to left to right for the tests that
    // follow.
    navigator.setLayoutDirection(Qt::LeftToRight);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(CourseVideoPlayerScreenTest, UnderAnotherPageTheVideoPausesAndPlaysOnWhenItShows) {
    const QString path = storedLesson(kCourseFolder + u'/' + kLessonName, QSize(160, 90), 8);
    ASSERT_FALSE(path.isEmpty());
    CourseVideoPlayerScreen *screen = push(path);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->player()->playing(); }, kBound));
    VideoPlayer *player = screen->player();

    // Its own sheet covers nothing.
    (void)screen->controls()->openSettings();
    navigator.finishTransitions();
    ASSERT_NE(navigator.currentPage(), screen);
    EXPECT_TRUE(player->playing());
    navigator.pop();
    navigator.finishTransitions();

    // Full screen is on before /main is pushed, so the test can check that covering the player
    // also leaves full screen.
    QTest::mouseClick(screen->controls()->fullScreenButton(), Qt::LeftButton);
    ASSERT_TRUE(navigator.isFullScreen());
    (void)navigator.push(QStringLiteral("/main"));
    navigator.finishTransitions();
    ASSERT_TRUE(waitUntil([&] { return !player->playing(); }, kBound));
    EXPECT_FALSE(navigator.isFullScreen());
    // The position at the pause is kept, so the return can be seen to play on past it.
    const std::chrono::milliseconds at = player->position();
    navigator.pop();
    navigator.finishTransitions();
    ASSERT_TRUE(waitUntil([&] { return player->playing() && player->position() > at; }, kBound));
}

TEST_F(CourseVideoPlayerScreenTest, AQualitySwitchResumesWhereTheVideoWas) {
    // The two qualities differ in picture size, so the switch shows in videoSize.
    const QString high = storedLesson(kCourseFolder + QStringLiteral("/720 #.mp4"), QSize(320, 180));
    const QString low = storedLesson(kCourseFolder + QStringLiteral("/360 %.mp4"), QSize(160, 90));
    ASSERT_FALSE(high.isEmpty());
    ASSERT_FALSE(low.isEmpty());

    // Qualities in the order received; the first one's label is shown.
    CourseVideoPlayerScreen *screen =
        push(high, CourseVideoPlayerScreen::Qualities{{QStringLiteral("720p"), high}, {QStringLiteral("360p"), low}});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("720p"));
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }, kBound));
    VideoPlayer *player = screen->player();
    // At 1.5 s in, the resume point is clearly above the zero that a fresh open reports.
    ASSERT_TRUE(waitUntil([&] { return player->position() >= 1500ms; }, kBound));
    player->pause();
    ASSERT_TRUE(waitUntil([&] { return !player->playing(); }, kBound));
    const std::chrono::milliseconds at = player->position();

    // The spy starts before the switch, so it records every position the new open emits, the reset
    // to 0 included.
    QSignalSpy positions(player, &PlaybackControl::positionChanged);
    // A QPointer to the old controls becomes null once they are deleted.
    const QPointer<CustomVideoControls> oldControls = screen->controls();
    (void)screen->onQualityChanged(QStringLiteral("360p"), low);
    // The spinner while the new quality opens; the old controls go.
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->loadingView()->isVisible());
    EXPECT_FALSE(oldControls->isVisible());
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }, kBound));
    // flushDeletes runs the deferred deletions, so the old controls are gone before the null
    // check.
    flushDeletes();
    EXPECT_TRUE(oldControls.isNull());
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("360p"));
    ASSERT_NE(screen->controls(), nullptr);
    EXPECT_EQ(screen->controls()->settingsChip()->label()->text(), QStringLiteral("360p"));
    ASSERT_TRUE(waitUntil([&] { return player->videoSize() == QSize(160, 90); }, kBound));

    // The new file starts where the old one stood (the open resets the
    // position to 0 first), and then plays on.
    std::optional<std::chrono::milliseconds> resumed;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The recorded signals are scanned for the first positive position, which skips the
            // reset to 0.
            for (const QList<QVariant> &signal : positions) {
                const auto position = signal.at(0).value<std::chrono::milliseconds>();
                if (position > 0ms) {
                    resumed = position;
                    return true;
                }
            }
            return false;
        },
        kBound));
    // The resumed position must lie within 500 ms of where the video was paused.
    EXPECT_LE(std::abs((*resumed - at).count()), 500) << resumed->count() << " after pausing at " << at.count();
    EXPECT_TRUE(waitUntil([&] { return player->playing(); }, kBound));
}

TEST_F(CourseVideoPlayerScreenTest, LeavingWhileASourceOpensFreesThePlayerAndLeavesTheRestWorking) {
    const QString path = storedLesson(kCourseFolder + u'/' + kLessonName, QSize(160, 90), 2);
    ASSERT_FALSE(path.isEmpty());

    // Left at once (waiting for the server or the open), then left during a
    // quality switch's open.
    for (const bool afterASwitch : {false, true}) {
        SCOPED_TRACE(afterASwitch ? "during a quality switch" : "while the first source opens");
        // The only quality points at the same file, so a switch reopens the same source.
        QPointer<CourseVideoPlayerScreen> screen = push(path, CourseVideoPlayerScreen::Qualities{{"a", path}});
        ASSERT_FALSE(screen.isNull());
        if (afterASwitch) {
            ASSERT_TRUE(waitUntil([&] { return screen->ready(); }, kBound));
            (void)screen->onQualityChanged(QStringLiteral("a"), path);
        }
        // Whichever the pass, the screen must still be opening at the moment the back button is
        // clicked.
        ASSERT_TRUE(screen->opening());
        // QPointers track the player and the surface, to check that they go with the page.
        const QPointer<VideoPlayer> player = screen->player();
        const QPointer<VideoSurface> surface = screen->surface();

        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        EXPECT_EQ(navigator.currentName(), QStringLiteral("/main"));
        // The page goes by deleteLater from outside any event loop: run it
        // as the app's loop would.
        flushDeletes();
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }, kBound));
        EXPECT_TRUE(player.isNull());
        EXPECT_TRUE(surface.isNull());
        // The open's late answer wakes a screen that is gone: it must leave
        // it alone. Several turns of the event loop let it arrive.
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The shared stream server still serves the next screen.
    CourseVideoPlayerScreen *again = push(path);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !again->opening(); }, kBound));
    EXPECT_TRUE(again->ready());
}

} // namespace
