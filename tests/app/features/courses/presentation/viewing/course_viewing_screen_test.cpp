/*
 * Drives the course viewing screen against a fixture HTTP server and a fake video engine, and
 * checks what it opens, shows, pushes and sends. Each test gets a harness whose video-player
 * options point at the fake media module, or at an empty module folder when mediaMissing is set,
 * together with a fake clock and a temporary downloads folder. A test usually calls serve() to
 * register the course, section and review replies, preload() to load the details as the details
 * page would, and then open() to build the screen inside a shown window. Helpers find rows and
 * tiles by their shown titles, settle the fake engine's recorded opens, and read the snack bar and
 * the recording router.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "features/profile/presentation/download_progress_notifier.h"
#include "features/courses/presentation/viewing/lesson_download_controls.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "app/core/services/downloads_test_support.h"
#include "app/core/player/fake_video_engine.h"
#include "app/features/profile/presentation/downloads_test_support.h"
#include "core/utils/shown_text.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/modules/module_loader.h"
#include "core/player/custom_video_controls.h"
#include "core/player/video_player.h"
#include "core/player/overlay_icon_button.h"
#include "core/player/settings_chip.h"
#include "core/routes/navigator.h"
#include "core/widgets/module_missing_view.h"
#include "features/courses/presentation/viewing/video_watch_time_tracker.h"
#include "core/player/video_error_view.h"
#include "core/widgets/app_buttons.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/downloads_folder.h"
#include "core/widgets/app_app_bar.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_discussions_args.h"
#include "features/courses/models/course_meeting_webview_args.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/courses/presentation/viewing/course_action_card.h"
#include "features/courses/presentation/viewing/viewing_lesson_row.h"
#include "features/courses/presentation/viewing/viewing_video_area.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;
using namespace std::chrono_literals;

namespace {

// Used in every route path and as the key of the course details provider, so the screen and the
// fixture read the same details.
const std::string kSlug = "calculus";
// The course's own video; courseJson lists it as the 720p quality and kCover360 as the 360p one.
const QString kCover = QStringLiteral("https://cdn.example/videos/calculus.mp4");
const QString kCover360 = QStringLiteral("https://cdn.example/videos/calculus-360.mp4");

// Builds a lecture with default fields, then copies each key of extra over them, so extra can add
// fields or replace a default such as can_preview or is_completed.
json lecture(int id, const std::string &title, const std::string &type, json extra = json::object()) {
    json l = {{"id", id}, {"title", title}, {"can_preview", false}, {"type", type}, {"is_completed", false}};
    for (auto &[key, value] : extra.items())
        l[key] = value;
    return l;
}

// Sets video_url from the id (11 gives an address ending in lectures/11.mp4) and a 12:00 duration,
// overwriting those keys if extra already had them.
json video(int id, const std::string &title, json extra = json::object()) {
    extra["video_url"] = "https://cdn.example/lectures/" + std::to_string(id) + ".mp4";
    extra["duration"] = "12:00";
    return lecture(id, title, "video", std::move(extra));
}

// An assignment with five questions; the keys of extra are laid over it the same way lecture()
// does.
json quiz(int id, const std::string &title, json extra) {
    json q = {{"id", id}, {"title", title}, {"questions_count", 5}};
    for (auto &[key, value] : extra.items())
        q[key] = value;
    return q;
}

// Sections of 3, 2 and 4 lectures with every kind of row, with and without
// what each needs. The clock stands at 2026-01-01 12:00 UTC.
json lessonTree() {
    // Lecture 11 has qualities and a submitted quiz; lecture 15 has a quiz that started half an
    // hour before the clock; lecture 19 has a quiz that starts after it. Lectures 16, 17 and 18
    // lack their video, file or meeting link.
    return json::array({
        course_test::sectionJson(
            1, "Limits",
            json::array({video(11, "Limits",
                               {{"qualities", {{"720p", "https://cdn.example/11-720.mp4"}, {"360p", "https://cdn.example/11-360.mp4"}}},
                                {"original_url", "https://cdn.example/11-original.mp4"},
                                {"assignment", quiz(91, "Limits quiz", {{"has_submitted", true},
                                                                        {"start_date", "2025-01-01T10:00:00Z"},
                                                                        {"assignment_duration", 30}})}}),
                         lecture(12, "Checkpoint", "assignment"),
                         lecture(13, "Notes", "attachment", {{"attachment_url", "https://cdn.example/notes.pdf"}})})),
        course_test::sectionJson(
            2, "Series",
            json::array({lecture(14, "Live", "zoom_meeting", {{"zoom", {{"zoom_meeting", "https://meet.example/14"}}}}),
                         video(15, "Series",
                               {{"qualities", {{"1080p", "https://cdn.example/15-1080.mp4"}, {"720p", "https://cdn.example/15-720.mp4"}}},
                                {"assignment", quiz(92, "Series quiz", {{"has_submitted", false},
                                                                        {"start_date", "2026-01-01T11:30:00Z"},
                                                                        {"assignment_duration", 60}})}})})),
        course_test::sectionJson(
            3, "Extras",
            json::array({lecture(16, "No video", "video"), lecture(17, "No file", "attachment"),
                         lecture(18, "No link", "zoom_meeting", {{"zoom", {{"zoom_meeting", nullptr}}}}),
                         video(19, "Plain", {{"assignment", quiz(93, "Later quiz", {{"start_date", "2026-02-01T10:00:00Z"},
                                                                                   {"assignment_duration", 30}})}})})),
    });
}

// Members are built in declaration order, so server, downloads, clock, media and noModules exist
// before the harness initializer that uses them, and the harness exists before the window and the
// screen. The destructor removes the screen first, while everything it was built over still lives.
class CourseViewingScreenTest : public ::testing::Test {
protected:
    CourseViewingScreenTest() {
        AppLocalizations::load(QStringLiteral("en"));
        // Tall enough for every row of the lesson tree to be made at once:
        // rows are made only in and near the view.
        window.resize(480, 2400);
        // The snack bar host is a child of the window and runs on the fake clock, so
        // clock->advance in a test moves snack bars along.
        host = new SnackBarHost(&window, clock);
        window.show();
    }
    ~CourseViewingScreenTest() override {
        // A QPointer that is already null, because a test deleted the screen or the window did,
        // makes this delete a no-op.
        delete screen.data();
        flushDeletes();
    }

    // Registers the three GET replies the screen loads. A test that needs a failing or slow reply
    // registers it for the same path after calling this.
    void serve(json course = courseJson()) {
        server.reply("GET", "/api/v1/courses/show/" + kSlug, Reply::json(json{{"data", course}}.dump()));
        server.reply("GET", "/api/v1/courses/sections/" + kSlug, Reply::json(json{{"data", lessonTree()}}.dump()));
        server.reply("GET", "/api/v1/courses/reviews/" + kSlug,
                     Reply::json(course_test::pageJson(json::array()).dump()));
    }
    // Enrolled, with a video, and with qualities listed 720p then 360p; the first test expects the
    // labels in that order.
    static json courseJson() {
        json course = course_test::courseJson(kSlug, "Calculus", "Mona");
        course["is_enrolled"] = true;
        course["video_cover"] = kCover.toStdString();
        course["qualities"] = {{"720p", kCover.toStdString()}, {"360p", kCover360.toStdString()}};
        return course;
    }
    // The details as the details page leaves them: loaded.
    void preload() {
        // The subscription kept in details holds the provider alive, so the loaded state survives
        // until the screen reads it.
        details = h.container.listen(courseDetailsNotifierProvider(QString::fromStdString(kSlug)),
                                     [](const CourseDetailsState *, const CourseDetailsState &) {}, true);
        // Both the course and its sections must be data; one without the other would make the
        // screen load the missing part itself.
        ASSERT_TRUE(waitUntil([&] {
            const CourseDetailsState state = h.container.read(courseDetailsNotifierProvider(QString::fromStdString(kSlug)));
            return state.course.isData() && state.sections.isData();
        }));
    }
    CourseViewingScreen *open() {
        // Parented to the fixture window and sized to it; the QPointer lets tests and the
        // destructor tell whether it still exists.
        screen = new CourseViewingScreen(h.container, QString::fromStdString(kSlug), &window);
        screen->resize(window.size());
        screen->show();
        return screen;
    }
    bool lessonsShown() const { return screen->lessonsView()->currentView() == AsyncView::Data; }
    void signIn(const QString &email) {
        AuthData auth;
        auth.token = QStringLiteral("t-1");
        auth.user.id = 7;
        auth.user.email = email;
        h.container.notifier(sessionNotifierProvider).startSession(auth);
    }

    // Matches the full shown title, number included, e.g. "1. Limits". If two rows match, the loop
    // keeps the last one; after 5 s without a match it records a failure and returns null.
    ViewingLessonRow *row(const QString &title) const {
        ViewingLessonRow *found = nullptr;
        // Rows are made as they come into view, a turn after the list is built.
        waitUntil([&] {
            for (ViewingLessonRow *r : screen->rows())
                if (r->findChild<QLabel *>(QStringLiteral("lectureTitle"))->text() == title) found = r;
            return found != nullptr;
        }, std::chrono::seconds(5));
        if (!found) ADD_FAILURE() << "no row " << title.toStdString();
        return found;
    }
    SectionExpansionTile *tile(const QString &title) const {
        // Returns the first section tile with that title, searching only under the lessons view.
        for (auto *t : screen->lessonsView()->findChildren<SectionExpansionTile *>())
            if (t->title() == title) return t;
        ADD_FAILURE() << "no tile " << title.toStdString();
        return nullptr;
    }
    // Clicks at the widget's centre, so a child that covers the middle, such as a download area,
    // takes the click.
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    AppCheckboxButton *checkbox(const QString &title) const {
        return row(title)->findChild<AppCheckboxButton *>(QStringLiteral("completionCheckbox"));
    }
    // Null when nothing is queued or when the queued message is not a SnackBarContent.
    SnackBarContent *snackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }
    RecordingRouter &router() { return *h.router; }
    // Callers must have seen at least one open, because back() on an empty vector is undefined.
    FakeVideoEngine::Open lastOpen() const { return player->opens.back(); }
    // Settles every open still pending and lets the screen take the answers.
    void settleAll(bool succeeded = true) {
        // Settles each recorded open with the same outcome; tests that need one open to end before
        // another settle them one by one instead.
        for (auto &o : player->opens)
            o.request->settle(succeeded);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Keeps the list order; nullopt and an empty list both give an empty QStringList, so tests
    // compare qualities() to nullopt directly where that matters.
    static QStringList labels(const std::optional<QualityList> &qualities) {
        QStringList list;
        for (const auto &[label, url] : qualities.value_or(QualityList()))
            list << label;
        return list;
    }

    Server server;
    QTemporaryDir downloads;
    // One clock shared by the snack bar host and, through clockProvider, by the container's
    // watch-time tracking, so a single advance moves both.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    FakeMediaModule media;
    // The screen's player, while it lives.
    QPointer<FakeVideoEngine> &player = media.engine;
    // Set before the screen opens: its player looks for the media module
    // where there is none.
    bool mediaMissing = false;
    // An empty folder, so a ModuleLoader pointed at it finds no media module.
    QTemporaryDir noModules;
    api_test::Harness h{server, api_test::Harness::patient(),
                        {videoPlayerOptionsProvider.overrideWith([this](state::Ref) {
                             VideoPlayerOptions options;
                             options.downloadsFolder = downloads.path();
                             if (mediaMissing)
                                 options.modules = std::make_shared<ModuleLoader>(noModules.path());
                             else
                                 options.media = &media;
                             return options;
                         }),
                         state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock)),
                         downloadsFolderProvider.overrideWithValue(downloads.path())}};
    // Holds the details subscription made by preload() for the whole test.
    state::Subscription details;
    QWidget window;
    SnackBarHost *host = nullptr;
    QPointer<CourseViewingScreen> screen;
};

TEST_F(CourseViewingScreenTest, TheLoadedCourseStartsItsVideoWithItsQualitiesUnderTheLearnersEmail) {
    serve();
    // Signed in first: a sign-in loads the course again.
    signIn(QStringLiteral("salma@example.com"));
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));

    ASSERT_EQ(player->opens.size(), 1u);
    EXPECT_EQ(lastOpen().source, kCover);
    EXPECT_EQ(lastOpen().start, std::nullopt);
    // The course's own qualities map, in the order the JSON gave them.
    EXPECT_EQ(labels(screen->qualities()), (QStringList{"720p", "360p"}));
    // "Auto" is none of the labels: the first one shows.
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("720p"));
    // One play call after the single open: the course video starts without waiting for a click.
    EXPECT_EQ(player->plays, 1);
    ASSERT_NE(screen->videoArea()->controls(), nullptr);
    EXPECT_EQ(screen->videoArea()->controls()->settingsChip()->label()->text(), QStringLiteral("720p"));
    EXPECT_FALSE(screen->videoArea()->coverLayer()->isVisible());
    // No lecture is current while the course's own video plays.
    EXPECT_EQ(screen->currentLecture(), std::nullopt);

    // The watermark holds the session's e-mail, and the video keeps its shape.
    EXPECT_EQ(screen->videoArea()->watermark()->text(), QStringLiteral("salma@example.com"));
    // 400x300 gives 400 / 300 = 1.333, so the box follows the reported video size instead of
    // staying at 16:9.
    player->setVideoSize(QSize(400, 300));
    EXPECT_NEAR(screen->videoArea()->videoBox()->ratio(), 4.0 / 3.0, 1e-6);

    // The page: the name, the instructor, the numbered rows.
    EXPECT_EQ(screen->courseView()->findChild<QLabel *>(QStringLiteral("courseName"))->text(), QStringLiteral("Calculus"));
    EXPECT_EQ(screen->courseView()->findChild<QLabel *>(QStringLiteral("courseInstructor"))->text(),
              QStringLiteral("Created by Mona"));

    // The window is named by the course while its own video plays, by the
    // lesson once one plays.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Calculus"));
    // Row titles carry their number, but the window title drops it once lecture 11 plays.
    click(row(QStringLiteral("1. Limits")));
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->currentLecture() == 11; }));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Limits"));
}

// A server can send megabytes where a lesson's title belongs: the row, the
// names it is read by and the window's title take it cut, as every line
// does (building a row of the whole title held the window a tenth of a
// second).
TEST_F(CourseViewingScreenTest, AHugeLessonTitleIsCutWhereverItShows) {
    // A title of one million characters.
    const std::string huge(1000000, 'w');
    serve();
    // Replaces the sections reply registered by serve() with one section holding one video
    // lecture.
    server.reply("GET", "/api/v1/courses/sections/" + kSlug,
                 Reply::json(json{{"data", json::array({course_test::sectionJson(
                                                1, "Long", json::array({video(11, huge)}))})}}
                                 .dump()));
    preload();
    open();
    ViewingLessonRow *longRow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The first built row, which is the only lecture here.
        longRow = screen->rows().isEmpty() ? nullptr : screen->rows().front();
        return longRow != nullptr;
    }));
    // The cut title, its number, and the few words a name adds (a download
    // button says which lesson it downloads).
    const qsizetype cut = kShownTextLimit + 32;
    EXPECT_LE(longRow->findChild<QLabel *>(QStringLiteral("lectureTitle"))->text().size(), cut);
    // Checks every child widget's accessible name, tool tip and accessibility interface name, so
    // no way of reading the row gets the full title.
    for (QWidget *part : longRow->findChildren<QWidget *>()) {
        EXPECT_LE(part->accessibleName().size(), cut) << part->metaObject()->className();
        EXPECT_LE(part->toolTip().size(), cut) << part->metaObject()->className();
        if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(part)) {
            EXPECT_LE(read->text(QAccessible::Name).size(), cut) << part->metaObject()->className();
        }
    }
    click(longRow);
    ASSERT_TRUE(waitUntil([&] { return screen->currentLecture() == 11; }));
    EXPECT_LE(screen->windowTitle().size(), cut);
    // The cut keeps the start of the title, so the window title still begins with the w's.
    EXPECT_TRUE(screen->windowTitle().startsWith(QStringLiteral("www")));
}

TEST_F(CourseViewingScreenTest, ACourseArrivingLaterStartsItsVideoOnceWithoutQualities) {
    Reply slow = Reply::json(json{{"data", courseJson()}}.dump());
    // A 300 ms delay, so the screen is shown and waiting before the course arrives.
    slow.delay = 300ms;
    serve();
    server.reply("GET", "/api/v1/courses/show/" + kSlug, slow);
    // No preload: the screen starts the details load itself.
    open();
    // Nothing to play yet: the spinner over the black cover while the course loads.
    EXPECT_TRUE(screen->videoArea()->spinner()->isVisible());
    EXPECT_EQ(screen->videoArea()->coverImage(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    ASSERT_EQ(player->opens.size(), 1u);
    EXPECT_EQ(lastOpen().source, kCover);
    EXPECT_EQ(screen->qualities(), std::nullopt);
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("Auto"));

    // A reload brings the course again: it does not start again.
    h.container.invalidate(courseDetailsNotifierProvider(QString::fromStdString(kSlug)));
    ASSERT_TRUE(waitUntil([&] { return lessonsShown() && screen->courseView()->currentView() == AsyncView::Data; }));
    EXPECT_EQ(player->opens.size(), 1u);
}

TEST_F(CourseViewingScreenTest, ACourseWithoutVideoShowsItsDimmedCoverAndAFailedLoadRetries) {
    json course = courseJson();
    // A course with no video to play; only its cover image can show.
    course["video_cover"] = "";
    // Every load fails with a 500 first, so both async views reach their error state.
    server.reply("GET", "/api/v1/courses/show/" + kSlug, Reply::message("Down.", 500));
    server.reply("GET", "/api/v1/courses/sections/" + kSlug, Reply::message("Down.", 500));
    server.reply("GET", "/api/v1/courses/reviews/" + kSlug, Reply::message("Down.", 500));
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->lessonsView()->currentView() == AsyncView::Error; }));
    ASSERT_TRUE(waitUntil([&] { return screen->courseView()->currentView() == AsyncView::Error; }));
    auto *error = qobject_cast<AppErrorWidget *>(screen->lessonsView()->currentWidget());
    ASSERT_NE(error, nullptr);

    // Registers the working replies before Retry, so the retried loads succeed with the course
    // that has no video.
    serve(course);
    click(error->retryButton());
    ASSERT_TRUE(waitUntil([&] { return lessonsShown() && screen->courseView()->currentView() == AsyncView::Data; }));
    // Five event loop turns give a late open the chance to appear before opens is checked.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(player->opens.empty());
    EXPECT_FALSE(screen->ready());
    ASSERT_NE(screen->videoArea()->coverImage(), nullptr);
    // The cover image shows the course's cover field.
    EXPECT_EQ(screen->videoArea()->coverImage()->path(), QString::fromStdString(course["cover"].get<std::string>()));
    EXPECT_TRUE(screen->videoArea()->coverLayer()->isVisible());
    EXPECT_FALSE(screen->videoArea()->spinner()->isVisible());
}

// Where `widget` stands on the screen.
QRect placeOf(const QWidget *widget, const QWidget *screen) {
    // Maps the widget's origin into the screen's coordinates; mapTo needs screen to be an ancestor
    // of widget.
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

TEST_F(CourseViewingScreenTest, TheVideoAndTheLessonsShareTheWindowByItsWidth) {
    serve();
    preload();
    // Each case gives a window size, whether the screen must lay out side by side, and the layout
    // direction; 900x600 is still wide and 600x800 is narrow.
    const struct {
        QSize window;
        bool wide;
        Qt::LayoutDirection direction;
    } cases[] = {
        {{1280, 720}, true, Qt::LeftToRight},  {{900, 600}, true, Qt::LeftToRight},
        {{1920, 1000}, true, Qt::LeftToRight}, {{1280, 720}, true, Qt::RightToLeft},
        {{600, 800}, false, Qt::LeftToRight},  {{600, 800}, false, Qt::RightToLeft},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << " "
                                        << (c.direction == Qt::RightToLeft ? "rtl" : "ltr"));
        // Deletes the previous case's screen; on the first pass the pointer is null and nothing
        // happens.
        delete screen.data();
        window.resize(c.window);
        window.setLayoutDirection(c.direction);
        open();
        ASSERT_TRUE(waitUntil([&] { return screen->ready() && lessonsShown(); }));
        // Expands the closed sections so that every row exists when rows are counted below.
        click(tile(QStringLiteral("Series"))->header());
        click(tile(QStringLiteral("Extras"))->header());
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(screen->wide(), c.wide);

        // The watermark covers the video, so its place stands for the video's.
        const QRect video = placeOf(screen->videoArea()->watermark(), screen);
        const QRect lessons = placeOf(screen->page()->viewport(), screen);
        ASSERT_FALSE(video.isEmpty());
        // 16:9 is about 1.778, and the 0.02 tolerance allows for rounding to whole pixels.
        EXPECT_NEAR(double(video.width()) / video.height(), 16.0 / 9.0, 0.02);
        EXPECT_TRUE(screen->rect().contains(video));
        EXPECT_TRUE(screen->rect().contains(lessons));
        EXPECT_FALSE(video.intersects(lessons));
        if (c.wide) {
            // Beside, mirrored in Arabic, and as large as the room allows:
            // the full width beside the lessons or the height left over.
            if (c.direction == Qt::LeftToRight) {
                // Left to right puts the lessons after the video's right edge; right to left
                // mirrors it.
                EXPECT_GE(lessons.left(), video.right());
            } else {
                EXPECT_LE(lessons.right(), video.left());
            }
            // The width the page leaves for the video in the wide layout.
            const int beside = c.window.width() - screen->page()->width();
            // The video is as large as the room allows: either it fills the width beside the page
            // to within 2 px, or its bottom plus the info panel's preferred height reaches the
            // screen's bottom.
            EXPECT_TRUE(video.width() >= beside - 2 || video.bottom() + screen->info()->sizeHint().height() >=
                                                          screen->height() - 2)
                << video.width() << " of " << beside;
            // In the wide layout the lessons take the full height under the app bar.
            EXPECT_EQ(lessons.height(), screen->height() - screen->appBar()->height());
        } else {
            // Below, the video's height following the width.
            EXPECT_GE(lessons.top(), video.bottom());
            // In the narrow layout the video spans the window's width to within 2 px.
            EXPECT_NEAR(video.width(), c.window.width(), 2);
        }
        if (c.window == QSize(1280, 720)) {
            int shown = 0;
            for (ViewingLessonRow *r : screen->rows())
                if (lessons.contains(placeOf(r, screen))) ++shown;
            // At 1280x720 the wide layout shows at least six whole rows.
            EXPECT_GE(shown, 6);
        }
    }
    // Puts the window's direction back after the right-to-left cases.
    window.setLayoutDirection(Qt::LeftToRight);
}

// The download banner takes its own room under the app bar: it covers
// neither the video nor the lessons' heading, wide or narrow, in either
// language, and the page gets its room back when it goes.
TEST_F(CourseViewingScreenTest, TheDownloadBannerCoversNothing) {
    serve();
    preload();
    // Window coordinates, so the banner, the video band and the app bar can be compared however
    // they are nested.
    const auto inWindow = [this](const QWidget *widget) {
        return QRect(widget->mapTo(&window, QPoint()), widget->size());
    };
    for (const char *language : {"en", "ar"}) {
        for (const QSize size : {QSize(1280, 720), QSize(480, 900)}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()));
            // Loaded before the screen is built, so its texts are in that language.
            AppLocalizations::load(QString::fromLatin1(language));
            window.setLayoutDirection(QString::fromLatin1(language) == QStringLiteral("ar") ? Qt::RightToLeft
                                                                                              : Qt::LeftToRight);
            window.resize(size);
            open();
            ASSERT_TRUE(waitUntil([&] { return lessonsShown(); }));
            QCoreApplication::processEvents();
            const QRect videoBefore = inWindow(screen->videoBand());
            LessonDownloadControls *controls = screen->downloadControls();
            // Progress for downloads 1 and 2, then two banner calls, so the banner has more than
            // one download to count.
            h.container.notifier(downloadProgressNotifierProvider).updateProgress(1, 0.2);
            h.container.notifier(downloadProgressNotifierProvider).updateProgress(2, 0);
            controls->showDownloadBanner(QStringLiteral("1. Limits"), 1);
            controls->showDownloadBanner(QStringLiteral("2. Series"), 2);
            QCoreApplication::processEvents();

            DownloadBanner *banner = controls->shownBanner();
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(banner->isVisible());
            // The banner must have height of its own and overlap neither the video band, the
            // lessons heading nor the app bar.
            const QRect shown = inWindow(banner);
            EXPECT_GT(shown.height(), 0);
            EXPECT_FALSE(shown.intersects(inWindow(screen->videoBand())));
            EXPECT_FALSE(shown.intersects(inWindow(screen->lessonsHeading())));
            EXPECT_FALSE(shown.intersects(inWindow(screen->appBar())));
            EXPECT_FALSE(banner->countText().isEmpty());

            // Hidden twice; the second call must leave things as the first one did.
            controls->hideDownloadBanner();
            controls->hideDownloadBanner();
            QCoreApplication::processEvents();
            EXPECT_EQ(controls->shownBanner(), nullptr);
            // With the banner gone, the video band returns to the place it had before the banner
            // came.
            EXPECT_EQ(inWindow(screen->videoBand()), videoBefore);

            // Clears the progress and the screen, so the next language and size start without
            // them.
            h.container.notifier(downloadProgressNotifierProvider).removeProgress(1);
            h.container.notifier(downloadProgressNotifierProvider).removeProgress(2);
            delete screen.data();
            flushDeletes();
        }
    }
    // Restores the direction and the English texts for the destructor and later tests.
    window.setLayoutDirection(Qt::LeftToRight);
    AppLocalizations::load(QStringLiteral("en"));
}

TEST_F(CourseViewingScreenTest, ErrorViewsShowTheirRetryWithoutScrolling) {
    // Both a wide and a narrow window, once with the course and the lessons failing, once with
    // only the lessons failing.
    const struct {
        QSize window;
        bool courseFails;
    } cases[] = {
        {{1280, 720}, true}, {{600, 800}, true}, {{1280, 720}, false}, {{600, 800}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height()
                                        << (c.courseFails ? " course and lessons fail" : " lessons fail"));
        delete screen.data();
        serve();
        // Overrides the course reply that serve() just registered.
        if (c.courseFails) server.reply("GET", "/api/v1/courses/show/" + kSlug, Reply::message("Down.", 500));
        server.reply("GET", "/api/v1/courses/sections/" + kSlug, Reply::message("Down.", 500));
        // Without invalidating, the details loaded for the previous case would be reused and no
        // error would show.
        h.container.invalidate(courseDetailsNotifierProvider(QString::fromStdString(kSlug)));
        window.resize(c.window);
        open();
        ASSERT_TRUE(waitUntil([&] { return screen->lessonsView()->currentView() == AsyncView::Error; }));
        if (c.courseFails) {
            ASSERT_TRUE(waitUntil([&] { return screen->courseView()->currentView() == AsyncView::Error; }));
        }
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        // The first Retry on the page reads from the top: it stands in the window.
        AsyncStateView *first = c.courseFails ? screen->courseView() : screen->lessonsView();
        auto *error = qobject_cast<AppErrorWidget *>(first->currentWidget());
        ASSERT_NE(error, nullptr);
        ASSERT_TRUE(error->retryButton()->isVisible());
        EXPECT_TRUE(screen->rect().contains(placeOf(error->retryButton(), screen)))
            << placeOf(error->retryButton(), screen).y();
        // Without a course nothing plays: no video band above the error.
        EXPECT_EQ(screen->videoBand()->isVisible(), !c.courseFails);
    }
}

TEST_F(CourseViewingScreenTest, EachRowKindDoesWhatItsLectureAllows) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    ASSERT_TRUE(lessonsShown());
    for (const char *section : {"Series", "Extras"})
        click(tile(QString::fromLatin1(section))->header());
    // Rows are made as they come into view.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 11; }));

    // Numbers run across the sections; the assignment lecture takes 2 and
    // shows nothing.
    QStringList titles;
    for (ViewingLessonRow *r : screen->rows())
        titles << r->findChild<QLabel *>(QStringLiteral("lectureTitle"))->text();
    // Quiz rows have no number and follow their lecture's row. Eight lecture rows (lecture 12 has
    // none) and three quiz rows make the eleven.
    EXPECT_EQ(titles, (QStringList{"1. Limits", "Limits quiz", "3. Notes", "4. Live", "5. Series", "Series quiz",
                                   "6. No video", "7. No file", "8. No link", "9. Plain", "Later quiz"}));

    // Counts opens from here on, so the course's own first open is left out.
    const std::size_t opensBefore = player->opens.size();
    struct Case {
        const char *row;
        const char *pushes;    // the route, or "" for none
        const char *plays;     // the source opened, or "" for none
    };
    // Notes opens its attachment, Live its meeting, the submitted quiz its answers and the open
    // quiz the quiz. The quiz that has not started, and the rows lacking a video, file or link, do
    // nothing.
    const Case cases[] = {
        {"3. Notes", "/course_attachment_preview", ""},
        {"4. Live", "/course_meeting_webview", ""},
        {"Limits quiz", "/review_answers", ""},
        {"Series quiz", "/quiz", ""},
        {"Later quiz", "", ""},
        {"6. No video", "", ""},
        {"7. No file", "", ""},
        {"8. No link", "", ""},
        {"1. Limits", "", "https://cdn.example/11-720.mp4"}, // the 720p of the course video carries over
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const std::size_t pushes = router().pushes().size();
        const std::size_t opens = player->opens.size();
        click(row(QString::fromLatin1(c.row)));
        // Settling after each click lets a play finish before the next row is clicked.
        settleAll();
        if (*c.pushes) {
            ASSERT_EQ(router().pushes().size(), pushes + 1);
            EXPECT_EQ(router().pushes().back().target, QString::fromLatin1(c.pushes));
        } else {
            EXPECT_EQ(router().pushes().size(), pushes);
        }
        if (*c.plays) {
            ASSERT_EQ(player->opens.size(), opens + 1);
            EXPECT_EQ(lastOpen().source, QString::fromLatin1(c.plays));
        } else {
            EXPECT_EQ(player->opens.size(), opens);
        }
    }
    // Across all the cases only Limits opened a source.
    EXPECT_EQ(player->opens.size(), opensBefore + 1);

    // What the routes get.
    const auto pushes = router().pushes();
    // The pushes come in the order of the pushing cases: attachment, meeting, answers and quiz.
    const auto *attachment = pushes[0].valueAs<CourseAttachmentPreviewArgs>();
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->url, QStringLiteral("https://cdn.example/notes.pdf"));
    EXPECT_EQ(attachment->title, QStringLiteral("3. Notes"));
    const auto *meeting = pushes[1].valueAs<CourseMeetingWebviewArgs>();
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->url, QStringLiteral("https://meet.example/14"));
    EXPECT_EQ(meeting->title, QStringLiteral("4. Live"));
    // The answers route receives the assignment id 91 alone, as a qint64.
    ASSERT_NE(pushes[2].valueAs<qint64>(), nullptr);
    EXPECT_EQ(*pushes[2].valueAs<qint64>(), 91);
    const auto *quizArgs = pushes[3].valueAs<QuizArgs>();
    ASSERT_NE(quizArgs, nullptr);
    EXPECT_EQ(quizArgs->assignmentId, 92);
    // Duration and start date come from the quiz's assignment_duration and start_date fields.
    EXPECT_EQ(quizArgs->duration, 60);
    EXPECT_EQ(quizArgs->startDate, QDateTime(QDate(2026, 1, 1), QTime(11, 30), Qt::UTC));
    // The closed quiz says so.
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Assignment is currently unavailable."));

    // The playing lecture is outlined, and its row plays nothing more.
    EXPECT_EQ(screen->currentLecture(), 11);
    EXPECT_TRUE(row(QStringLiteral("1. Limits"))->current());
    EXPECT_TRUE(row(QStringLiteral("1. Limits"))->outlineColor().isValid());
    EXPECT_FALSE(row(QStringLiteral("5. Series"))->current());
    // Clicking the playing row again opens nothing new.
    click(row(QStringLiteral("1. Limits")));
    settleAll();
    EXPECT_EQ(player->opens.size(), opensBefore + 1);

    // The download button has its own click area: it never plays the row.
    QWidget *download = row(QStringLiteral("5. Series"))->findChild<QWidget *>(QStringLiteral("downloadArea"));
    ASSERT_NE(download, nullptr);
    // A click on the download area is taken by the button and does not reach the row.
    click(download);
    settleAll();
    EXPECT_EQ(player->opens.size(), opensBefore + 1);
    EXPECT_EQ(screen->currentLecture(), 11);
    // A meeting row has nothing to download, so it has no download area.
    EXPECT_EQ(row(QStringLiteral("4. Live"))->findChild<QWidget *>(QStringLiteral("downloadArea")), nullptr);

    // The cards.
    click(screen->reviewsCard());
    click(screen->questionsCard());
    const auto cards = router().pushes();
    ASSERT_GE(cards.size(), 2u);
    const auto *reviews = cards[cards.size() - 2].valueAs<CourseReviewsArgs>();
    ASSERT_NE(reviews, nullptr);
    EXPECT_EQ(cards[cards.size() - 2].target, QStringLiteral("/course_reviews"));
    EXPECT_EQ(reviews->slug, QString::fromStdString(kSlug));
    // The course is enrolled, and the reviews route is told that a review can be written.
    EXPECT_TRUE(reviews->canWriteReview);
    EXPECT_EQ(cards.back().target, QStringLiteral("/course_discussions"));
    ASSERT_NE(cards.back().valueAs<CourseDiscussionsArgs>(), nullptr);
}

TEST_F(CourseViewingScreenTest, RowsAndDownloadsThatCanDoNothingShowAsUnavailable) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    for (const char *section : {"Series", "Extras"})
        click(tile(QString::fromLatin1(section))->header());
    // Rows are made as they come into view.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 11; }));
    // The theme colour that titles and icons take on unavailable rows.
    const QColor disabled = AppTheme::colors().gray650();
    const auto titleColour = [&](const char *title) {
        return row(QString::fromLatin1(title))
            ->findChild<QLabel *>(QStringLiteral("lectureTitle"))
            ->palette()
            .color(QPalette::WindowText);
    };
    struct Case {
        const char *row;
        bool available;
    };
    for (const Case &c : {Case{"1. Limits", true}, Case{"3. Notes", true}, Case{"4. Live", true},
                          Case{"Series quiz", true}, Case{"6. No video", false}, Case{"7. No file", false},
                          Case{"8. No link", false}}) {
        SCOPED_TRACE(c.row);
        ViewingLessonRow *r = row(QString::fromLatin1(c.row));
        EXPECT_EQ(r->available(), c.available);
        // The title takes the disabled colour exactly when the row is unavailable.
        EXPECT_EQ(titleColour(c.row) == disabled, !c.available);
        // Only rows that can act show the pointing-hand cursor.
        EXPECT_EQ(r->cursor().shape(), c.available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    EXPECT_EQ(row(QStringLiteral("8. No link"))->findChild<AppIcon *>(QStringLiteral("meetingIcon"))->color(),
              std::optional<QColor>(disabled));
    // An unavailable lesson keeps its working completion tick.
    EXPECT_TRUE(row(QStringLiteral("6. No video"))->findChild<AppCheckboxButton *>()->isEnabled());

    // Download buttons: only a lecture with a file to fetch takes clicks.
    struct Download {
        int lecture;
        bool enabled;
    };
    // Buttons are found by the object name download_<lecture id>; lectures 11 and 13 take clicks,
    // while 15, 16 and 17 do not.
    for (const Download &d : {Download{11, true}, Download{13, true}, Download{15, false}, Download{16, false},
                              Download{17, false}}) {
        SCOPED_TRACE(d.lecture);
        auto *button = screen->findChild<LessonDownloadButton *>(QStringLiteral("download_%1").arg(d.lecture));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), d.enabled);
        // An enabled button must take focus, so a click and the keyboard reach the same buttons.
        EXPECT_EQ(button->focusPolicy() != Qt::NoFocus && button->isEnabled(), d.enabled);
    }
}

TEST_F(CourseViewingScreenTest, ASwitchKeepsOrResetsTheLabelAndAQualityChangeReopensAtThePosition) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    click(tile(QStringLiteral("Series"))->header());
    click(tile(QStringLiteral("Extras"))->header());
    // Opens now wait for settleAll, so the state between a click and its answer can be seen.
    player->holdOpens = true;

    // 720p is offered again: kept; then a lecture with other labels takes its first.
    click(row(QStringLiteral("1. Limits")));
    // While a lecture opens, the screen is not ready and shows the spinner over the cover.
    EXPECT_FALSE(screen->ready());
    EXPECT_TRUE(screen->videoArea()->spinner()->isVisible());
    EXPECT_TRUE(screen->videoArea()->coverLayer()->isVisible());
    settleAll();
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("720p"));
    click(row(QStringLiteral("5. Series")));
    settleAll();
    // Lecture 15 offers 720p too, so the 720p label carries over.
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("720p"));
    EXPECT_EQ(labels(screen->qualities()), (QStringList{"1080p", "720p"}));
    // The kept label plays under its own address, not the plain one.
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/15-720.mp4"));
    // Plain has no qualities, so the label falls back to Auto.
    click(row(QStringLiteral("9. Plain")));
    settleAll();
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("Auto"));
    EXPECT_EQ(screen->qualities(), std::nullopt);
    click(row(QStringLiteral("5. Series")));
    settleAll();
    // Auto is none of Series's labels, so the first one, 1080p, shows while the plain video_url
    // plays.
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("1080p"));
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/lectures/15.mp4"));
    // A new label names the address asked for where the map holds it.
    const QualityList autoLast{{QStringLiteral("720p"), QStringLiteral("https://cdn.example/20-720.mp4")},
                               {QStringLiteral("auto"), QStringLiteral("https://cdn.example/20.mp4")}};
    (void)screen->playVideo(QStringLiteral("https://cdn.example/20.mp4"), std::nullopt, autoLast);
    settleAll();
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("auto"));
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/20.mp4"));
    click(row(QStringLiteral("5. Series")));
    settleAll();
    ASSERT_TRUE(screen->ready());

    // A change reopens the chosen URL where the video was, for the same
    // lecture; also the same quality again.
    player->setPosition(42s);
    const int plays = player->plays;
    (void)screen->onQualityChanged(QStringLiteral("720p"), QStringLiteral("https://cdn.example/15-720.mp4"));
    EXPECT_FALSE(screen->ready());
    settleAll();
    ASSERT_TRUE(screen->ready());
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/15-720.mp4"));
    EXPECT_EQ(lastOpen().start, std::optional(42000ms));
    EXPECT_EQ(screen->qualityLabel(), QStringLiteral("720p"));
    EXPECT_EQ(screen->videoArea()->controls()->settingsChip()->label()->text(), QStringLiteral("720p"));
    EXPECT_EQ(screen->currentLecture(), 15);
    EXPECT_EQ(player->plays, plays + 1);
    const std::size_t opens = player->opens.size();
    (void)screen->onQualityChanged(QStringLiteral("720p"), QStringLiteral("https://cdn.example/15-720.mp4"));
    settleAll();
    EXPECT_EQ(player->opens.size(), opens + 1);

    // A source that cannot be opened shows why over the dimmed cover, with
    // Retry in place of the spinner; Retry opens it again.
    click(row(QStringLiteral("1. Limits")));
    // The open fails, so the screen shows its video error view.
    settleAll(false);
    EXPECT_FALSE(screen->ready());
    EXPECT_FALSE(screen->preparing());
    EXPECT_EQ(screen->failure(), LessonSourceOutcome::failed);
    EXPECT_TRUE(screen->videoArea()->coverLayer()->isVisible());
    EXPECT_FALSE(screen->videoArea()->spinner()->isVisible());
    VideoErrorView *error = screen->videoArea()->errorView();
    ASSERT_TRUE(error->isVisible());
    EXPECT_EQ(error->message()->text(), AppLocalizations::of(QStringLiteral("en")).videoPlayerScreenCannotPlayMessage());
    // A web source cannot be deleted, so the delete button stays hidden.
    EXPECT_FALSE(error->deleteButton()->isVisible());
    const std::size_t before = player->opens.size();
    click(error->retryButton());
    ASSERT_EQ(player->opens.size(), before + 1);
    // Retry reopens the address that failed, the 720p one of lecture 11.
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/11-720.mp4"));
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(screen->videoArea()->spinner()->isVisible());
    settleAll();
    EXPECT_TRUE(screen->ready());
    EXPECT_EQ(screen->failure(), std::nullopt);
}

TEST_F(CourseViewingScreenTest, ASlowStoredFileOvertakenByAWebAddressEndsOnTheWebAddress) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    player->holdOpens = true;
    const int plays = player->plays;
    const std::size_t opens = player->opens.size();

    // The file name has a space, '#', '+' and '%', all of which must be percent-encoded to survive
    // in a URL.
    const QString stored = downloads.path() + QStringLiteral("/calculus/lesson #1 + 50%.mp4");
    (void)screen->playVideo(stored, 77);
    ASSERT_TRUE(waitUntil([&] { return player->opens.size() == opens + 1; }));
    // Through the loopback server, never the path itself.
    EXPECT_TRUE(lastOpen().source.startsWith(QStringLiteral("http://127.0.0.1:"))) << lastOpen().source.toStdString();
    EXPECT_NE(lastOpen().source.indexOf(QStringLiteral("/stream?path=")), -1);
    // The stored path appears percent-encoded inside the loopback URL.
    EXPECT_NE(lastOpen().source.indexOf(QString::fromLatin1(QUrl::toPercentEncoding(stored))), -1);

    // The click comes while the stored file's open is still held.
    click(row(QStringLiteral("1. Limits")));
    ASSERT_EQ(player->opens.size(), opens + 2);
    // The web address's open is settled first, and the screen becomes ready on it.
    player->opens[opens + 1].request->settle(true);
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    EXPECT_EQ(player->plays, plays + 1);

    // The stored file's open ends late: it gives way.
    player->opens[opens].request->settle(true);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(player->plays, plays + 1);
    EXPECT_TRUE(screen->ready());
    // The stored file had no qualities, so the label was Auto and Limits opens its plain
    // video_url, as in the quality test.
    EXPECT_EQ(screen->currentUrl(), QStringLiteral("https://cdn.example/lectures/11.mp4"));
    EXPECT_EQ(screen->currentLecture(), 11);
    EXPECT_TRUE(row(QStringLiteral("1. Limits"))->current());
}

TEST_F(CourseViewingScreenTest, AStoredLessonThatCannotBeReadOffersToDeleteItSoItCanBeDownloadedAgain) {
    serve();
    preload();
    signIn(QStringLiteral("salma@example.com"));
    // The file is written by a separate offline harness, and this screen reports it as unreadable.
    downloads_test::OfflineHarness other;
    const QString foreign = downloads.path() + QStringLiteral("/calculus/11.mp4");
    downloads_test::writeFile(foreign, other.stored(QByteArray(4096, 'v')));
    DownloadsNotifier &list = h.container.notifier(downloadsNotifierProvider);
    // Registers the file as lecture 11's download, so its row shows it as listed.
    norvelanta::test::runTask(list.addDownloadedLesson(QStringLiteral("Calculus"), QString::fromStdString(kSlug),
                                                       QString(), downloads_list_test::lesson(11, foreign)));
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    auto *button = row(QStringLiteral("1. Limits"))->findChild<LessonDownloadButton *>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shows(), LessonDownloadButton::Shows::listed);

    // Every open now fails, as an unreadable file would.
    player->opensSucceed = false;
    (void)screen->playVideo(foreign, 11);
    ASSERT_TRUE(waitUntil([&] { return screen->failure().has_value(); }));
    EXPECT_EQ(screen->failure(), LessonSourceOutcome::unreadableFile);
    VideoErrorView *error = screen->videoArea()->errorView();
    ASSERT_TRUE(error->isVisible());
    EXPECT_FALSE(screen->videoArea()->spinner()->isVisible());
    EXPECT_EQ(error->message()->text(),
              AppLocalizations::of(QStringLiteral("en")).videoPlayerScreenUnreadableDownloadMessage());
    ASSERT_TRUE(error->deleteButton()->isVisible());

    // Deleted through the downloads list: the file and the entry go, and the
    // row offers the download again.
    click(error->deleteButton());
    // Deletion goes through the downloads list: its entry for lecture 11 and the file both
    // disappear.
    ASSERT_TRUE(waitUntil([&] { return !list.isLectureDownloaded(11); }));
    EXPECT_FALSE(QFile::exists(foreign));
    EXPECT_EQ(button->shows(), LessonDownloadButton::Shows::notListed);
    // With the entry gone there is nothing to delete, so the button hides while the error stays
    // shown.
    EXPECT_TRUE(waitUntil([&] { return !error->deleteButton()->isVisible(); }));
    EXPECT_TRUE(error->isVisible());
}

TEST_F(CourseViewingScreenTest, TheCompletionTickShowsTheAnswerAndARefusalRestoresTheCheckbox) {
    serve();
    // Lecture 11's toggle succeeds and lecture 13's is refused with a 422.
    server.reply("POST", "/api/v1/courses/lectures/11/toggle-completion", Reply::message("Marked as done."));
    server.reply("POST", "/api/v1/courses/lectures/13/toggle-completion", Reply::message("Finish the video first.", 422));
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return lessonsShown(); }));
    click(tile(QStringLiteral("Series"))->header());
    // Limits is open from the start, and Series is opened here, so a later rebuild can be checked
    // for keeping exactly these two open.
    ASSERT_TRUE(tile(QStringLiteral("Series"))->isExpanded());
    ASSERT_FALSE(tile(QStringLiteral("Extras"))->isExpanded());

    click(checkbox(QStringLiteral("1. Limits")));
    // No loading dialog; the tick shows at once.
    EXPECT_TRUE(checkbox(QStringLiteral("1. Limits"))->value());
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Marked as done."));
    flushDeletes();
    EXPECT_TRUE(checkbox(QStringLiteral("1. Limits"))->value());
    // The snack bar has had its time.
    clock->advance(10s);

    click(checkbox(QStringLiteral("3. Notes")));
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr && snackBar()->text() == QStringLiteral("Finish the video first."); }));
    flushDeletes();
    // The row is built anew with the restored value; the tiles stay as they were.
    EXPECT_FALSE(checkbox(QStringLiteral("3. Notes"))->value());
    EXPECT_TRUE(checkbox(QStringLiteral("1. Limits"))->value());
    EXPECT_TRUE(tile(QStringLiteral("Limits"))->isExpanded());
    EXPECT_TRUE(tile(QStringLiteral("Series"))->isExpanded());
    EXPECT_FALSE(tile(QStringLiteral("Extras"))->isExpanded());
}

TEST_F(CourseViewingScreenTest, FullScreenIsTheWindowsAndLeavesItAsItWas) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    ASSERT_NE(screen->appBar(), nullptr);
    // Each pass starts from a normal or a maximised window, and leaving full screen must restore
    // that state.
    for (const Qt::WindowState former : {Qt::WindowNoState, Qt::WindowMaximized}) {
        SCOPED_TRACE(former == Qt::WindowMaximized ? "maximised" : "normal");
        window.setWindowState(former);
        QCoreApplication::processEvents();
        const int bandHeight = screen->videoBand()->height();

        screen->videoArea()->controls()->toggleFullscreen();
        EXPECT_TRUE(screen->fullScreen());
        EXPECT_EQ(window.windowState(), Qt::WindowStates(Qt::WindowFullScreen));
        EXPECT_FALSE(screen->appBar()->isVisible());
        EXPECT_FALSE(screen->page()->isVisible());
        QCoreApplication::processEvents();
        // In full screen the video band takes the screen's whole height.
        EXPECT_EQ(screen->videoBand()->height(), screen->height());

        // A quality switch makes new controls: they show the window's full
        // screen, and their switch leaves it.
        (void)screen->onQualityChanged(QStringLiteral("360p"), kCover360);
        settleAll();
        ASSERT_TRUE(screen->ready());
        EXPECT_TRUE(screen->fullScreen());
        CustomVideoControls *controls = screen->videoArea()->controls();
        EXPECT_TRUE(controls->fullScreen());
        // The new controls' button shows the exit icon.
        EXPECT_EQ(controls->fullScreenButton()->icon()->path(), "assets/icons/full_screen_exit.svg");
        controls->toggleFullscreen();
        EXPECT_FALSE(screen->fullScreen());
        EXPECT_EQ(window.windowState(), Qt::WindowStates(former));
        EXPECT_TRUE(screen->appBar()->isVisible());
        EXPECT_TRUE(screen->page()->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->videoBand()->height(), bandHeight);
        (void)screen->onQualityChanged(QStringLiteral("720p"), kCover);
        settleAll();
    }

    // The window taken out of full screen by other means: the screen follows.
    window.setWindowState(Qt::WindowNoState);
    screen->videoArea()->controls()->toggleFullscreen();
    ASSERT_TRUE(window.isFullScreen());
    // Leaving full screen through the window itself also updates the screen and its controls.
    window.showNormal();
    EXPECT_FALSE(screen->fullScreen());
    EXPECT_FALSE(screen->videoArea()->controls()->fullScreen());
    EXPECT_TRUE(screen->appBar()->isVisible());
    // ...and the screen going takes the window back too.
    screen->videoArea()->controls()->toggleFullscreen();
    ASSERT_TRUE(window.isFullScreen());
    // Deleting the screen while in full screen takes the window out of it.
    delete screen.data();
    EXPECT_FALSE(window.isFullScreen());
}

TEST_F(CourseViewingScreenTest, AfterAQualitySwitchTheChipShowsTheRateThePlayerPlaysAt) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    (void)screen->videoArea()->controls()->setPlaybackSpeed(1.5);
    QCoreApplication::processEvents();
    ASSERT_DOUBLE_EQ(player->rate(), 1.5);

    // The player keeps the rate across the reopen: so does the new chip.
    (void)screen->onQualityChanged(QStringLiteral("360p"), kCover360);
    settleAll();
    ASSERT_TRUE(screen->ready());
    SettingsChip *chip = screen->videoArea()->controls()->settingsChip();
    EXPECT_FALSE(chip->badge()->isHidden());
    EXPECT_EQ(chip->badge()->text(), QStringLiteral("1.5x"));
    // A player that starts the new file at 1.0 takes the badge away.
    player->reportRate(1.0);
    EXPECT_TRUE(chip->badge()->isHidden());
}

TEST_F(CourseViewingScreenTest, ThePlayersKeysWorkWhereverTheFocusIsOutsideATextField) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    // The back rule of every pushed screen, as a window-wide Esc.
    auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(back, &QShortcut::activated, [&] { router().pop(); });
    // A text field in the info panel, so key handling in a text field can be checked.
    auto *field = new QLineEdit(screen->info());
    field->setObjectName(QStringLiteral("someTextField"));
    static_cast<QVBoxLayout *>(screen->info()->layout())->addWidget(field);
    field->show();  // a layout shows a new child only on a later turn
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A 60 s length with position 30 s; the Left and Right cases expect seeks to 20 s and 40 s,
    // jumps of 10 s.
    player->setLength(60s);

    enum class Focus { screen, row, field };
    const struct {
        const char *what;
        Focus focus;
        Qt::Key key;
        bool fullScreenBefore;
        bool playingAfter;
        std::optional<std::chrono::milliseconds> seek;
        bool fullScreenAfter;
        bool wentBack;
    } cases[] = {
        {"Space pauses", Focus::screen, Qt::Key_Space, false, false, std::nullopt, false, false},
        {"K pauses", Focus::row, Qt::Key_K, false, false, std::nullopt, false, false},
        {"Left jumps back", Focus::screen, Qt::Key_Left, false, true, 20s, false, false},
        {"Right jumps forward", Focus::row, Qt::Key_Right, false, true, 40s, false, false},
        {"F enters full screen", Focus::screen, Qt::Key_F, false, true, std::nullopt, true, false},
        {"F leaves full screen", Focus::screen, Qt::Key_F, true, true, std::nullopt, false, false},
        {"Esc leaves full screen and does not go back", Focus::screen, Qt::Key_Escape, true, true, std::nullopt,
         false, false},
        {"Esc outside full screen goes back", Focus::screen, Qt::Key_Escape, false, true, std::nullopt, false, true},
        {"typing in a text field is only typing", Focus::field, Qt::Key_Space, false, true, std::nullopt, false, false},
        {"K in a text field is only typing", Focus::field, Qt::Key_K, false, true, std::nullopt, false, false},
        {"F in a text field is only typing", Focus::field, Qt::Key_F, false, true, std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CustomVideoControls *controls = screen->videoArea()->controls();
        ASSERT_NE(controls, nullptr);
        // Brings the screen into the case's starting full-screen state.
        if (screen->fullScreen() != c.fullScreenBefore) controls->toggleFullscreen();
        ASSERT_EQ(screen->fullScreen(), c.fullScreenBefore);
        // Each case starts at 30 s and playing, so seeks and pauses can be read from the player.
        player->setPosition(30s);
        if (!player->playing()) controls->togglePlayPause();
        player->seeks.clear();
        const std::size_t navigations = router().navigations().size();
        // Hidden, so that the key has to show them.
        clock->advance(3s);
        ASSERT_FALSE(controls->shown());
        // The key goes to the text field, a lesson row or the screen itself, as the case asks.
        QWidget *target = c.focus == Focus::field ? static_cast<QWidget *>(field)
                          : c.focus == Focus::row ? static_cast<QWidget *>(row(QStringLiteral("1. Limits")))
                                                  : static_cast<QWidget *>(screen);
        target->setFocus();
        ASSERT_TRUE(target->hasFocus());

        QTest::keyClick(target, c.key);
        EXPECT_EQ(player->playing(), c.playingAfter);
        // Only the last seek counts; none expected means none made.
        EXPECT_EQ(player->seeks.empty() ? std::nullopt : std::optional(player->seeks.back()), c.seek);
        EXPECT_EQ(screen->fullScreen(), c.fullScreenAfter);
        EXPECT_EQ(window.isFullScreen(), c.fullScreenAfter);
        EXPECT_EQ(router().navigations().size() > navigations, c.wentBack);
        // Outside a text field, a key that did not go back also brings the controls into view.
        if (c.focus != Focus::field && !c.wentBack) {
            EXPECT_TRUE(controls->shown());
        }
    }

    // A double click on the video is full screen too.
    CustomVideoControls *controls = screen->videoArea()->controls();
    // Two clicks at the middle of the controls make a double click: full screen, with no seek.
    const QPoint middle = controls->rect().center();
    QTest::mouseClick(controls, Qt::LeftButton, {}, middle);
    QTest::mouseClick(controls, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(screen->fullScreen());
    EXPECT_TRUE(player->seeks.empty());
}

TEST_F(CourseViewingScreenTest, SpaceOnAFocusedRowButtonOrCheckBoxPressesItAndOnTheVideoPlaysOrPauses) {
    serve();
    server.reply("POST", "/api/v1/courses/lectures/13/toggle-completion", Reply::message("Marked as done."));
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && player->playing(); }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // An auto-repeat of a held key, as the window system sends it.
    const auto holdKey = [&](Qt::Key key) {
        // Sends a key press flagged as auto-repeat straight to the window, as a held key would.
        qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::processEvents();
    };
    const auto press = [](QWidget *target) {
        target->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Space);
    };

    // The row opens its lesson, and the video keeps playing meanwhile.
    press(row(QStringLiteral("1. Limits")));
    // The Space press on the row starts the open at once; the 720p of lecture 11 is the label
    // carried over.
    EXPECT_EQ(lastOpen().source, QStringLiteral("https://cdn.example/11-720.mp4"));
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && player->playing(); }));
    // The check box ticks.
    press(checkbox(QStringLiteral("3. Notes")));
    // The checkbox is ticked by Space, and the video is untouched.
    EXPECT_TRUE(checkbox(QStringLiteral("3. Notes"))->value());
    EXPECT_TRUE(player->playing());
    // A button presses once: the overlay's play button pauses, and nothing
    // else toggles it back.
    press(screen->videoArea()->controls()->playPauseButton());
    // A focused play button toggles once per press; the screen's own Space handling must not
    // toggle it back.
    EXPECT_FALSE(player->playing());
    press(screen->videoArea()->controls()->playPauseButton());
    EXPECT_TRUE(player->playing());
    // On the video itself Space plays and pauses.
    press(screen);
    EXPECT_FALSE(player->playing());
    press(screen);
    EXPECT_TRUE(player->playing());

    // A held key does its once: play-pause, mute and full screen.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_K, Qt::Key_M, Qt::Key_F}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        screen->setFocus();
        const bool playing = player->playing();
        const bool muted = player->muted;
        const bool fullScreen = screen->fullScreen();
        // Four presses in all: a repeat that toggled would end where it began.
        QTest::keyPress(screen, key);
        // With the first press, three repeats make four presses: an even count, so a repeat that
        // toggled would undo the change.
        for (int repeat = 0; repeat < 3; ++repeat)
            holdKey(key);
        QTest::keyRelease(screen, key);
        EXPECT_EQ(player->playing() != playing, key == Qt::Key_Space || key == Qt::Key_K);
        EXPECT_EQ(player->muted != muted, key == Qt::Key_M);
        EXPECT_EQ(screen->fullScreen() != fullScreen, key == Qt::Key_F);
    }
    // A held Esc leaves full screen and does not go back as well.
    ASSERT_TRUE(screen->fullScreen());
    // A shortcut that counts goes back instead of popping, so the test can tell zero from one.
    auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    int backs = 0;
    QObject::connect(back, &QShortcut::activated, [&] { ++backs; });
    // One press and four repeats: full screen ends once, and no repeat reaches the back shortcut.
    QTest::keyPress(screen, Qt::Key_Escape);
    for (int repeat = 0; repeat < 4; ++repeat)
        holdKey(Qt::Key_Escape);
    QTest::keyRelease(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->fullScreen());
    EXPECT_EQ(backs, 0);
    // A fresh Esc outside full screen now goes back once.
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(CourseViewingScreenTest, UpDownAndMSetTheVolumeOfEveryLesson) {
    serve();
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The player starts at 100.
    EXPECT_EQ(player->volume, 100);
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_Down);
    QTest::keyClick(screen, Qt::Key_Down);
    // Two Downs give 90, so each press moves the volume by 5; Up then gives 95.
    EXPECT_EQ(player->volume, 90);
    QTest::keyClick(screen, Qt::Key_Up);
    EXPECT_EQ(player->volume, 95);
    QTest::keyClick(screen, Qt::Key_M);
    EXPECT_TRUE(player->muted);
    // On a focused row the keys are the player's too.
    row(QStringLiteral("1. Limits"))->setFocus(Qt::TabFocusReason);
    // The focused row passes M and Down on to the player.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M);
    EXPECT_FALSE(player->muted);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(player->volume, 90);

    // The next lesson plays at it.
    player->volume = -1;
    click(row(QStringLiteral("1. Limits")));
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->currentLecture() == 11; }));
    EXPECT_EQ(player->volume, 90);
    EXPECT_FALSE(player->muted);
}

TEST_F(CourseViewingScreenTest, ALessonUnderAnotherPagePausesCountsNothingAndPlaysOnWhenItShows) {
    serve();
    preload();
    const QString slug = QString::fromStdString(kSlug);
    // A navigator with two label pages and the course viewing screen, which builds a screen for
    // the slug on each push.
    Navigator navigator(h.container,
                        {labelRoute(QStringLiteral("/main")), labelRoute(QStringLiteral("/other")),
                         {QStringLiteral("/course_viewing"), QStringLiteral("/course_viewing"),
                          [slug](state::Container &c, const RouteRequest &) -> QWidget * {
                              return new CourseViewingScreen(c, slug);
                          }}},
                        QStringLiteral("/main"));
    navigator.resize(900, 700);
    navigator.show();
    (void)navigator.push(QStringLiteral("/course_viewing"));
    navigator.finishTransitions();
    screen = qobject_cast<CourseViewingScreen *>(navigator.currentPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && player->playing(); }));
    // Seconds the watch-time tracker has counted but not yet sent.
    const auto pending = [&] { return h.container.notifier(videoWatchTimeTrackerProvider(slug)).pendingSeconds(); };
    const qint64 start = pending();
    clock->advance(3s);
    // Three seconds of fake clock while playing count three.
    ASSERT_EQ(pending(), start + 3);

    // A sheet of its own (the settings) covers nothing.
    (void)screen->videoArea()->controls()->openSettings();
    navigator.finishTransitions();
    ASSERT_NE(navigator.currentPage(), screen);
    clock->advance(1s);
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(pending(), start + 4);
    navigator.pop();
    navigator.finishTransitions();

    // A page over it: paused, out of full screen, and its seconds stop, also
    // while the player would still report playing.
    screen->videoArea()->controls()->toggleFullscreen();
    ASSERT_TRUE(navigator.window()->isFullScreen());
    (void)navigator.push(QStringLiteral("/other"));
    navigator.finishTransitions();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(player->playing());
    EXPECT_FALSE(navigator.window()->isFullScreen());
    EXPECT_FALSE(screen->fullScreen());
    clock->advance(5s);
    // While covered, even a player reporting playing adds nothing.
    player->setPlaying(true);
    clock->advance(2s);
    player->setPlaying(false);
    EXPECT_EQ(pending(), start + 4);

    // Back: it plays on, and counts again.
    const int plays = player->plays;
    navigator.pop();
    navigator.finishTransitions();
    EXPECT_TRUE(screen->isVisible());
    // Uncovered, the screen resumes with one play call, and counting starts again: 2 s give start
    // + 6.
    EXPECT_EQ(player->plays, plays + 1);
    EXPECT_TRUE(player->playing());
    clock->advance(2s);
    EXPECT_EQ(pending(), start + 6);

    // Paused before, it stays paused.
    player->pause();
    (void)navigator.push(QStringLiteral("/other"));
    navigator.finishTransitions();
    navigator.pop();
    navigator.finishTransitions();
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->plays, plays + 1);
}

TEST_F(CourseViewingScreenTest, WithoutTheMediaModuleTheVideoSaysSoAsTheOtherScreensDo) {
    serve();
    preload();
    // Set before open, because the options lambda reads it when the screen builds its player.
    mediaMissing = true;
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->failure().has_value(); }));
    EXPECT_EQ(*screen->failure(), LessonSourceOutcome::moduleMissing);
    // No player was made to open anything.
    EXPECT_TRUE(player.isNull());
    VideoErrorView *error = screen->videoArea()->errorView();
    ASSERT_TRUE(error->isVisible());
    ASSERT_TRUE(error->moduleMissingView()->isVisible());
    EXPECT_EQ(error->moduleMissingView()->message()->text(), AppLocalizations::current().moduleMissingMessage());
    // The generic message and Retry give way to the module-missing view.
    EXPECT_FALSE(error->message()->isVisible());
    EXPECT_FALSE(error->retryButton()->isVisible());
    EXPECT_FALSE(screen->videoArea()->spinner()->isVisible());
}

TEST_F(CourseViewingScreenTest, PlayedSecondsReachTheServerAndLeavingSendsTheRest) {
    serve();
    const std::string path = "/api/v1/courses/" + kSlug + "/watch-time";
    // The reply the server gives to each watch-time report.
    server.reply("POST", path, Reply::json(R"({"message":"Saved.","data":{"total_watched_seconds":15}})"));
    // The seconds field of each watch-time POST, in the order the server got them.
    const auto reported = [&] {
        std::vector<long long> seconds;
        for (const auto &request : server.requests())
            if (request.path == path) seconds.push_back(json::parse(request.body).at("seconds").get<long long>());
        return seconds;
    };
    preload();
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && player->playing(); }));

    // Fifteen one-second advances produce one report of 15.
    for (int second = 0; second < 15; ++second)
        clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return reported().size() == 1u; }));
    EXPECT_EQ(reported(), std::vector<long long>{15});

    // Paused seconds count nothing; the played ones go when the screen does.
    for (int second = 0; second < 4; ++second)
        clock->advance(1s);
    player->pause();
    for (int second = 0; second < 5; ++second)
        clock->advance(1s);
    delete screen.data();
    ASSERT_TRUE(waitUntil([&] { return reported().size() == 2u; }));
    EXPECT_EQ(reported(), (std::vector<long long>{15, 4}));
}

TEST_F(CourseViewingScreenTest, LeavingWhileASourceOpensFreesThePlayer) {
    serve();
    preload();
    // Clearing the engine first means a non-null pointer after open() can only be the new screen's
    // player.
    player.clear();
    open();
    ASSERT_FALSE(player.isNull());
    player->holdOpens = true;
    ASSERT_TRUE(waitUntil([&] { return player->opens.size() == 1u; }));
    // Deleting the screen while its open is held must destroy the engine at once.
    delete screen.data();
    EXPECT_TRUE(player.isNull());
    // Ten turns let any late open callback run after the engine has gone.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
}

TEST_F(CourseViewingScreenTest, TheTextsFollowTheLanguage) {
    serve();
    preload();
    open();
    // The Arabic texts and the screen's locale are set after the screen was built, so these checks
    // show it retranslates.
    AppLocalizations::load(QStringLiteral("ar"));
    screen->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QLocale::Arabic));
    EXPECT_EQ(screen->reviewsCard()->titleLabel()->text(), arabic.courseViewingScreenReviewsActionCardTitle());
    EXPECT_EQ(screen->questionsCard()->titleLabel()->text(), arabic.courseViewingScreenQAndAActionCard());
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("lessonsHeading"))->text(),
              arabic.courseDetailsScreenLessonsLabel());
    // The Arabic text differs from the English one, so the checks above cannot pass on
    // untranslated text.
    EXPECT_NE(arabic.courseViewingScreenQAndAActionCard(), QStringLiteral("Q&A"));

    // A source without qualities: "Auto" in Arabic, as the player page says it.
    ASSERT_TRUE(waitUntil([&] { return screen->ready(); }));
    click(row(QStringLiteral("1. Limits")));
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->currentLecture() == 11; }));
    (void)screen->playVideo(QStringLiteral("https://cdn.example/plain.mp4"));
    ASSERT_TRUE(waitUntil([&] { return screen->ready() && screen->qualities() == std::nullopt; }));
    EXPECT_EQ(screen->qualityLabel(), arabic.commonAuto());
    EXPECT_EQ(screen->videoArea()->controls()->settingsChip()->label()->text(), arabic.commonAuto());
    EXPECT_NE(arabic.commonAuto(), QStringLiteral("Auto"));
    AppLocalizations::load(QStringLiteral("en"));
    // Switching back relabels the chip in English.
    screen->setLocale(QLocale(QLocale::English));
    EXPECT_EQ(screen->videoArea()->controls()->settingsChip()->label()->text(), QStringLiteral("Auto"));
}

} // namespace
