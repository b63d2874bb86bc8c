/*
 * Drives the downloads grid and the downloaded-course detail screen with real widgets, over a
 * DownloadsHarness list for user 1. The fixture puts a recording router and a fake clock into each
 * new container. It opens one screen as the only route of a Navigator inside a window, and lets
 * tests resize that window or find the confirmation dialog the navigator holds. The tests cover
 * the grid's columns and cover placeholders, section order and row contents, what a click pushes,
 * the check against the disk when the grid opens, the gestures that ask to delete, and what a
 * confirmed, cancelled or refused deletion leaves behind.
 */
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "core/routes/navigator.h"
#include "core/services/download_service.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/empty_state_view.h"
#include "core/widgets/image_cache.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/presentation/widgets/lesson_shadow_container.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/profile/presentation/downloaded_course_detail_screen.h"
#include "features/profile/presentation/downloads_screen.h"
#include "features/profile/presentation/widgets/downloaded_lesson_row.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/navigation_test_support.h"
#include "support/recording_router.h"
#include "support/shown_block.h"
#include "support/wait_until.h"
#include "downloads_test_support.h"

namespace {

using namespace downloads_list_test;
using norvelanta::test::RecordingRouter;
using norvelanta::test::shownBlock;
using norvelanta::test::waitUntil;

// Builds a lesson with the shared helper and sets its type, which picks the row's icon and whether
// a click pushes the player or the attachment preview. By default the lesson is a video of 12:00.
DownloadedLesson dstLesson(qint64 id, const QString &path, const QString &section, const QString &type = "video",
                           std::optional<QString> duration = QStringLiteral("12:00")) {
    DownloadedLesson l = lesson(id, path, section, std::move(duration));
    l.type = type;
    return l;
}

// Sends one mouse event straight to the widget with sendEvent, deriving the global position from
// the local one, so presses, moves and releases reach the row synchronously and in the test's
// order.
void dstSend(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The two screens over a downloads list of user 1, in a window with a
// navigator for the dialogs; routes pushed from them are recorded.
class DownloadsScreensTest : public ::testing::Test {
protected:
    // English messages are loaded, so expected texts such as View and the dialog titles are in
    // English.
    DownloadsScreensTest() { AppLocalizations::load(QStringLiteral("en")); }
    ~DownloadsScreensTest() override { release(); }

    // Lets the network managers go before their server stops.
    void release() {
        // The navigator is a child of the window, so the pointer is cleared before the window is
        // freed. Deferred deletes run before the harness, which holds the container and server, is
        // dropped, and run again after it.
        navigator = nullptr;
        window.reset();
        flushDeletes();
        t.reset();
        flushDeletes();
        QCoreApplication::processEvents();
    }

    // A new container; files go into t->downloads before fill().
    void prepare(std::vector<state::Override> more = {}) {
        // Any earlier harness is released first, so one test may prepare several times.
        release();
        // Added after the caller's overrides, so every container gets the recording router and the
        // fake clock.
        more.push_back(appRouterProvider.overrideWithValue(std::static_pointer_cast<AppRouter>(router)));
        more.push_back(state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock)));
        t = std::make_unique<DownloadsHarness>(std::move(more));
    }
    // All the courses are enrolled on a single page, so the walk keeps each one. The list is then
    // stored for user 1 before the session starts.
    void fill(const QList<DownloadedCourse> &courses) {
        std::vector<std::string> slugs;
        for (const DownloadedCourse &course : courses)
            slugs.push_back(course.courseSlug.toStdString());
        t->enrolledPages({slugs});
        t->storeFor(1, courses);
        t->session().signInAs(1);
        t->follow();
    }
    void make(const QList<DownloadedCourse> &courses) {
        prepare();
        fill(courses);
    }

    // The screen is built by the navigator as its only route, /s. The window takes the test's
    // layout direction before it shows. Transitions are finished so that currentPage is the
    // screen, and the cast gives null if the page is of another type.
    template <class Screen> Screen *open(std::function<Screen *(state::Container &)> build) {
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        window->setLayoutDirection(direction);
        std::vector<AppRoute> routes{
            {QStringLiteral("/s"), QStringLiteral("/s"),
             [build](state::Container &c, const RouteRequest &) -> QWidget * { return build(c); }}};
        navigator = new Navigator(t->harness.container, std::move(routes), QStringLiteral("/s"), window.get());
        navigator->resize(window->size());
        window->show();
        navigator->finishTransitions();
        return qobject_cast<Screen *>(navigator->currentPage());
    }
    DownloadedCourseDetailScreen *openDetail(const QString &slug) {
        DownloadedCourseDetailScreen *screen = open<DownloadedCourseDetailScreen>(
            [slug](state::Container &c) { return new DownloadedCourseDetailScreen(c, slug); });
        // The rows are made once the laid-out list is in view: posted events.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        return screen;
    }
    DownloadsScreen *openGrid() {
        return open<DownloadsScreen>([](state::Container &c) { return new DownloadsScreen(c); });
    }

    // Transitions are finished first, so a dialog being opened or closed has reached its end
    // state. The result is null when no dialog is open.
    ConfirmationDialog *dialog() const {
        navigator->finishTransitions();
        return navigator->findChild<ConfirmationDialog *>();
    }
    void settle() {
        navigator->finishTransitions();
        flushDeletes();
        QCoreApplication::processEvents();
    }

    // The window at `size`, laid out.
    void resizeWindow(QSize size) {
        window->resize(size);
        navigator->resize(size);
        // Posted layout requests are sent first, so geometry is current when the caller reads it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // The room under the screen's app bar, in the screen's coordinates.
    static QRect bodyOf(const ScreenFrame *screen) {
        // The body starts at the pixel below the app bar's bottom edge and runs the full width
        // down to the screen's bottom.
        const int top = screen->appBar()->geometry().bottom() + 1;
        return QRect(0, top, screen->width(), screen->height() - top);
    }

    // Records every route pushed from the screens. The tests read pushes from it instead of
    // navigating.
    std::shared_ptr<RecordingRouter> router = std::make_shared<RecordingRouter>();
    // Drives the long-press timers, so 499 ms and 500 ms can be told apart exactly.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::unique_ptr<DownloadsHarness> t;
    // Read by open() when the window is made, so it must be set before a screen is opened.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};

TEST_F(DownloadsScreensTest, TheGridShowsEachCourseAndAnEmptyListShowsTheEmptyView) {
    // With an empty list the empty view shows, the grid is hidden and there are no cells.
    make({});
    DownloadsScreen *empty = openGrid();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->emptyView()->isVisible());
    EXPECT_FALSE(empty->grid()->isVisible());
    EXPECT_TRUE(empty->cells().isEmpty());

    // make() replaces the harness. The counts 3 and 1 come from the localized lesson-count
    // message.
    make({t->course(QStringLiteral("calc"), {lesson(1, "a"), lesson(2, "b"), lesson(3, "c")}),
          t->course(QStringLiteral("alg"), {lesson(4, "d")})});
    DownloadsScreen *screen = openGrid();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->emptyView()->isVisible());
    ASSERT_EQ(screen->cells().size(), 2);
    const auto count = [&](int i) {
        return screen->cells()[i]->findChild<QLabel *>(QStringLiteral("lessonCount"))->text();
    };
    EXPECT_EQ(count(0), AppLocalizations::of(QLocale()).commonNoOfLessons(3));
    EXPECT_EQ(count(1), AppLocalizations::of(QLocale()).commonNoOfLessons(1));
    // Two columns, cells 0.75 as wide as high.
    const QRect first = screen->cells()[0]->geometry();
    const QRect second = screen->cells()[1]->geometry();
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LT(first.right(), second.left());
    // Width over height: for example, a cell 150 wide and 200 high gives 0.75, and rounding of a
    // pixel stays within 0.02.
    EXPECT_NEAR(double(first.width()) / first.height(), 0.75, 0.02);

    // A click on a cell pushes the detail route with that course's slug as its value.
    QTest::mouseClick(screen->cells()[1], Qt::LeftButton);
    const auto pushes = router->pushes();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].target, QStringLiteral("/downloaded_course_detail"));
    ASSERT_NE(pushes[0].valueAs<QString>(), nullptr);
    EXPECT_EQ(*pushes[0].valueAs<QString>(), QStringLiteral("alg"));
}

// The grid's columns come from the width: two in a narrow window, more of
// a readable size in a wide one, each row from its start (the right in
// Arabic).
TEST_F(DownloadsScreensTest, TheGridTakesItsColumnsFromTheWidth) {
    // Seven courses, so even six columns leave a second row and the first row's size can be
    // counted.
    QList<DownloadedCourse> courses;
    for (int i = 0; i < 7; ++i)
        courses << t->course(QStringLiteral("c%1").arg(i), {lesson(i + 1, "a")});
    make(courses);
    // The screen is opened again for each direction, since open() reads direction.
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        direction = dir;
        DownloadsScreen *screen = openGrid();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->cells().size(), 7);
        // Two columns at 420 px, four at 900 and six at 1280. Each cell stays at most 220 wide and
        // keeps the 0.75 ratio.
        for (const auto &[width, columns] : {std::pair{420, 2}, std::pair{900, 4}, std::pair{1280, 6}}) {
            SCOPED_TRACE(width);
            window->resize(width, 800);
            navigator->resize(window->size());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            const auto cells = screen->cells();
            int inFirstRow = 0;
            // Counts the cells whose top equals the first cell's, which is the number of columns.
            for (const QWidget *cell : cells)
                inFirstRow += cell->y() == cells[0]->y();
            EXPECT_EQ(inFirstRow, columns);
            EXPECT_LE(cells[0]->width(), 220);
            EXPECT_NEAR(double(cells[0]->width()) / cells[0]->height(), 0.75, 0.02);
            // The second cell follows the first along the line.
            if (dir == Qt::LeftToRight)
                EXPECT_LT(cells[0]->x(), cells[1]->x());
            else
                EXPECT_GT(cells[0]->x(), cells[1]->x());
        }
    }
}

// Lessons in sections A, B, A. Sections appear in the order of their first lesson, so A holds
// lessons 1 and 3 and B holds lesson 2, and each starts expanded.
TEST_F(DownloadsScreensTest, SectionsKeepTheirFirstOrderAndRowsShowTheirType) {
    make({t->course(QStringLiteral("calc"),
                    {dstLesson(1, "a", "A"), dstLesson(2, "b", "B", "attachment"),
                     dstLesson(3, "c", "A", "video", std::nullopt)})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->noDownloadsLabel()->isVisible());
    ASSERT_EQ(screen->sections().size(), 2);
    EXPECT_EQ(screen->sections()[0]->title(), QStringLiteral("A"));
    EXPECT_EQ(screen->sections()[1]->title(), QStringLiteral("B"));
    for (SectionExpansionTile *tile : screen->sections())
        EXPECT_TRUE(tile->isExpanded());
    // Rows are made as they come into view.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 3; }));
    EXPECT_NE(screen->sections()[0]->findChild<QWidget *>(QStringLiteral("lesson_1")), nullptr);
    EXPECT_NE(screen->sections()[0]->findChild<QWidget *>(QStringLiteral("lesson_3")), nullptr);
    EXPECT_NE(screen->sections()[1]->findChild<QWidget *>(QStringLiteral("lesson_2")), nullptr);

    // The attachment row shows View and the PDF icon. The video row shows its duration. The lesson
    // without a duration has no duration label at all and keeps the play icon.
    auto *attachment = screen->findChild<QWidget *>(QStringLiteral("lesson_2"));
    EXPECT_EQ(attachment->findChild<QLabel *>(QStringLiteral("lessonView"))->text(), QStringLiteral("View"));
    EXPECT_EQ(attachment->findChild<AppIcon *>(QStringLiteral("lessonIcon"))->path(),
              QStringLiteral("assets/icons/pdf_file.svg"));
    auto *withDuration = screen->findChild<QWidget *>(QStringLiteral("lesson_1"));
    EXPECT_EQ(withDuration->findChild<QLabel *>(QStringLiteral("lessonDuration"))->text(), QStringLiteral("12:00"));
    auto *bare = screen->findChild<QWidget *>(QStringLiteral("lesson_3"));
    EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("lessonTitle"))->text(), QStringLiteral("3. Lesson"));
    EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("lessonDuration")), nullptr);
    EXPECT_EQ(bare->findChild<AppIcon *>(QStringLiteral("lessonIcon"))->path(),
              QStringLiteral("assets/icons/play_circle_filled.svg"));
}

// The attachment row's word is a message: in the screen's language, and
// again after a change of it.
TEST_F(DownloadsScreensTest, TheAttachmentRowsWordFollowsTheLanguage) {
    make({t->course(QStringLiteral("calc"), {dstLesson(2, "b", "B", "attachment")})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    const auto *view = screen->rows()[0]->findChild<QLabel *>(QStringLiteral("lessonView"));
    ASSERT_NE(view, nullptr);
    // English, then Arabic, then English again: the same label changes with each locale set on the
    // window, without the screen being rebuilt.
    for (const auto &[locale, word] :
         {std::pair{QLocale(QLocale::English), QStringLiteral("View")}, std::pair{QLocale(QLocale::Arabic), QStringLiteral(u"عرض")},
          std::pair{QLocale(QLocale::English), QStringLiteral("View")}}) {
        SCOPED_TRACE(locale.name().toStdString());
        window->setLocale(locale);
        EXPECT_EQ(view->text(), word);
    }
}

// What the empty screens show sits in the middle of the room under the app
// bar, whatever the window's size, in both directions.
TEST_F(DownloadsScreensTest, TheEmptyViewsSitInTheMiddleOfTheScreen) {
    // One empty screen: a name for the trace, and a function that opens the screen and returns it
    // together with the view expected in the middle.
    struct Row {
        const char *name;
        std::function<std::pair<ScreenFrame *, QWidget *>()> open;
    };
    const std::vector<Row> rows = {
        {"no downloads yet",
         [&]() -> std::pair<ScreenFrame *, QWidget *> {
             DownloadsScreen *screen = openGrid();
             return {screen, screen->emptyView()};
         }},
        {"no downloads found",
         [&]() -> std::pair<ScreenFrame *, QWidget *> {
             // Slug other is not in the list, so the detail screen shows its no-downloads label.
             DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("other"));
             return {screen, screen->noDownloadsLabel()};
         }},
    };
    // An empty list, so both empty views show.
    make({});
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        direction = dir;
        for (const Row &row : rows) {
            const auto [screen, view] = row.open();
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(view->isVisible());
            // Three window sizes. At each one the shown block must lie inside the body, with its
            // centre within 4 px of the body's centre on both axes.
            for (const QSize size : {QSize(1280, 720), QSize(900, 600), QSize(1920, 1000)}) {
                SCOPED_TRACE(::testing::Message() << row.name << (dir == Qt::RightToLeft ? " rtl " : " ltr ")
                                                  << size.width() << "x" << size.height());
                resizeWindow(size);
                const QRect block = shownBlock(view, screen);
                const QRect body = bodyOf(screen);
                ASSERT_FALSE(block.isEmpty());
                EXPECT_TRUE(body.contains(block));
                EXPECT_NEAR(block.center().x(), body.center().x(), 4);
                EXPECT_NEAR(block.center().y(), body.center().y(), 4);
            }
        }
    }
}

// The cover comes from the network, which offline never answers: the card
// shows the grey placeholder in its place, never an empty box; a cover that
// does come covers it.
TEST_F(DownloadsScreensTest, ACoverThatCannotLoadLeavesThePlaceholder) {
    // Only prepare() here, so the server gets its cover replies before the list is filled.
    prepare();
    // A solid red PNG, 8 by 6. Red at the probed points means the cover loaded and painted over
    // the placeholder.
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    norvelanta::fixture::Reply served;
    served.body = png.toStdString();
    served.contentType = "image/png";
    t->server.reply("GET", "/covers/calc.png", served);
    // A JSON 404 for the missing cover.
    norvelanta::fixture::Reply missing;
    missing.status = 404;
    missing.body = "{}";
    t->server.reply("GET", "/covers/missing.png", missing);
    struct Row {
        const char *name;
        QString url;
        bool loads;
    };
    // Three covers that never load (a 404, an address with no server answering, no URL) and one
    // that does.
    const std::vector<Row> rows = {
        {"answered 404", QString::fromStdString(t->server.url("/covers/missing.png")), false},
        {"no server there", QStringLiteral("http://127.0.0.1:9/covers/calc.png"), false},
        {"no address", QString(), false},
        {"served", QString::fromStdString(t->server.url("/covers/calc.png")), true},
    };
    QList<DownloadedCourse> courses;
    // Course i gets slug c followed by i, row i's cover URL, and one lesson with id i + 1.
    for (std::size_t i = 0; i < rows.size(); ++i)
        courses << DownloadedCourse{QStringLiteral("c%1").arg(i), QStringLiteral("Course %1").arg(i), rows[i].url,
                                    {lesson(qint64(i) + 1, "a")}};
    fill(courses);
    DownloadsScreen *screen = openGrid();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->cells().size(), int(rows.size()));
    const std::shared_ptr<ImageCache> cache = t->harness.container.read(imageCacheProvider);
    // Waits until the image cache has no load in flight, then lets the results reach the cards.
    ASSERT_TRUE(waitUntil([&] { return !cache->loading(); }));
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        QWidget *cell = screen->cells()[int(i)];
        auto *placeholder = cell->findChild<QWidget *>(QStringLiteral("downloadCoverPlaceholder"));
        auto *cover = cell->findChild<AppImage *>(QStringLiteral("downloadCover"));
        ASSERT_NE(placeholder, nullptr);
        ASSERT_NE(cover, nullptr);
        // Only the served cover sets an image.
        EXPECT_EQ(cover->hasImage(), rows[i].loads);
        // Across the top of the card, as wide as it.
        EXPECT_GT(placeholder->height(), cell->height() / 3);
        EXPECT_GE(placeholder->width(), cell->width() - 2);
        // The placeholder's grab shows red where a loaded cover paints and gray100 where none
        // does. Its centre and two points 2 px in from opposite corners are probed.
        const QImage drawn = placeholder->grab().toImage();
        const QColor expected = rows[i].loads ? QColor(Qt::red) : AppTheme::colors().gray100();
        for (const QPoint at : {QPoint(drawn.width() / 2, drawn.height() / 2), QPoint(2, 2),
                                QPoint(drawn.width() - 3, drawn.height() - 3)})
            EXPECT_EQ(drawn.pixelColor(at).rgb(), expected.rgb()) << at.x() << "," << at.y();
    }
}

// A click opens the lesson's screen, which plays only a regular file inside
// the downloads folder and tells the learner when a file cannot be read (a
// folder, a file outside, directly or through a link); a lesson whose file is
// gone leaves the list.
TEST_F(DownloadsScreensTest, AClickOpensTheLessonsScreenAndAGoneFileLeavesTheList) {
    // A file outside the downloads folder. Lesson 5 points at it directly and lesson 6 through a
    // symbolic link.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString outsideFile = outside.filePath(QStringLiteral("x.enc"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    prepare();
    const QString video = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    const QString pdf = t->fileIn(QStringLiteral("calc"), QStringLiteral("2_p"));
    // A folder and a link inside calc give paths under downloads that are not regular files there.
    const QString folder = t->downloads + QStringLiteral("/calc/sub");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = t->downloads + QStringLiteral("/calc/link");
    ASSERT_TRUE(QFile::link(outsideFile, link));
    fill({t->course(QStringLiteral("calc"),
                    {dstLesson(1, video, "A"), dstLesson(2, pdf, "A", "attachment"),
                     dstLesson(3, t->downloads + QStringLiteral("/calc/missing"), "A"), dstLesson(4, folder, "A"),
                     dstLesson(5, outsideFile, "A"), dstLesson(6, link, "A", "attachment")})});
    // Waits until the disk check of the build has dropped lesson 3, whose file is missing, while
    // lesson 1 stays.
    ASSERT_TRUE(waitUntil([&] { return t->notifier().isLectureDownloaded(1) && !t->notifier().isLectureDownloaded(3); }));
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    // Lesson 3 left the list, so it has no row.
    EXPECT_EQ(screen->findChild<QWidget *>(QStringLiteral("lesson_3")), nullptr);
    const auto click = [&](const char *key) {
        auto *row = screen->findChild<QWidget *>(QString::fromLatin1(key));
        ASSERT_NE(row, nullptr) << key;
        QTest::mouseClick(row, Qt::LeftButton);
    };

    // The detail screen pushes for the folder, the outside file and the link alike, each with its
    // stored path. What to refuse is left to the screen it pushes. Video rows go to the player and
    // attachment rows to the preview.
    const struct {
        const char *row;
        QString path;
        bool video;
    } rows[] = {{"lesson_1", video, true}, {"lesson_2", pdf, false}, {"lesson_4", folder, true},
                {"lesson_5", outsideFile, true}, {"lesson_6", link, false}};
    for (const auto &row : rows)
        click(row.row);
    const auto pushes = router->pushes();
    ASSERT_EQ(pushes.size(), std::size(rows));
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        SCOPED_TRACE(rows[i].row);
        if (rows[i].video) {
            EXPECT_EQ(pushes[i].target, QStringLiteral("/course_video_player"));
            const auto *player = pushes[i].valueAs<CourseVideoPlayerArgs>();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->url, rows[i].path);
            // A local file has no quality choices.
            EXPECT_FALSE(player->qualities.has_value());
        } else {
            EXPECT_EQ(pushes[i].target, QStringLiteral("/course_attachment_preview"));
            const auto *preview = pushes[i].valueAs<CourseAttachmentPreviewArgs>();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->url, rows[i].path);
        }
    }
    // The preview takes the lesson's numbered title.
    EXPECT_EQ(pushes[1].valueAs<CourseAttachmentPreviewArgs>()->title, QStringLiteral("2. Lesson"));
    // A plain click opens no dialog.
    EXPECT_EQ(dialog(), nullptr);
}

// Files deleted by hand after the list was checked: opening the grid checks
// it again, so a course whose files are all gone no longer shows as
// downloaded, and one that lost a lesson counts one less.
TEST_F(DownloadsScreensTest, FilesDeletedByHandLeaveTheGridWhenItOpens) {
    prepare();
    const QString calcVideo = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    const QString algVideo = t->fileIn(QStringLiteral("alg"), QStringLiteral("2_v"));
    const QString algOther = t->fileIn(QStringLiteral("alg"), QStringLiteral("3_v"));
    fill({t->course(QStringLiteral("calc"),
                    {dstLesson(1, calcVideo, "A"), dstLesson(9, t->downloads + QStringLiteral("/calc/never"), "A")}),
          t->course(QStringLiteral("alg"), {dstLesson(2, algVideo, "A"), dstLesson(3, algOther, "A")})});
    // The check of the build is done once the lesson that never had a file is gone.
    ASSERT_TRUE(waitUntil([&] { return !t->notifier().isLectureDownloaded(9); }));
    ASSERT_EQ(t->list().size(), 2);

    // Deleted behind the notifier's back, after the build's check. Only the grid opening looks at
    // the disk again.
    ASSERT_TRUE(QFile::remove(calcVideo));
    ASSERT_TRUE(QFile::remove(algOther));
    DownloadsScreen *screen = openGrid();
    ASSERT_NE(screen, nullptr);
    // calc had lost lesson 9 already and now loses lesson 1, so it leaves. alg drops to one
    // lesson, and the store follows.
    ASSERT_TRUE(waitUntil([&] { return screen->cells().size() == 1; }));
    EXPECT_EQ(screen->cells()[0]->findChild<QLabel *>(QStringLiteral("lessonCount"))->text(),
              AppLocalizations::of(QLocale()).commonNoOfLessons(1));
    EXPECT_FALSE(t->notifier().isLectureDownloaded(1));
    EXPECT_FALSE(t->notifier().isLectureDownloaded(3));
    EXPECT_TRUE(t->notifier().isLectureDownloaded(2));
    ASSERT_EQ(t->storedFor(1).size(), 1);
    EXPECT_EQ(t->storedFor(1)[0].courseSlug, QStringLiteral("alg"));
}

// Each gesture opens the delete-lesson dialog and leaves the row in place.
TEST_F(DownloadsScreensTest, GesturesOpenTheDialogAndNeverRemoveTheRow) {
    // Each way a row can ask to be deleted, from the pointer or the keyboard.
    enum class Gesture { LongPress, RightClick, MenuKey, MenuKeyPress, ShiftF10, DeleteKey, SwipeLtr, SwipeRtl };
    for (Gesture gesture : {Gesture::LongPress, Gesture::RightClick, Gesture::MenuKey, Gesture::MenuKeyPress,
                            Gesture::ShiftF10, Gesture::DeleteKey, Gesture::SwipeLtr, Gesture::SwipeRtl}) {
        SCOPED_TRACE(int(gesture));
        // Only SwipeRtl runs in a right-to-left window, where the end edge the swipe starts from
        // is the left one.
        direction = gesture == Gesture::SwipeRtl ? Qt::RightToLeft : Qt::LeftToRight;
        // A fresh container, list and screen per gesture, so no dialog or row state carries into
        // the next one.
        prepare();
        const QString file = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
        fill({t->course(QStringLiteral("calc"), {dstLesson(1, file, "A")})});
        DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->rows().size(), 1);
        DownloadedLessonRow *row = screen->rows()[0];
        const int w = row->width();
        const int y = row->height() / 2;
        ASSERT_GT(w, 100);
        switch (gesture) {
        case Gesture::LongPress:
            // The fake clock drives the long press: no dialog at 499 ms, and the dialog at 500 ms,
            // before the button is released.
            dstSend(row, QEvent::MouseButtonPress, QPoint(20, y), Qt::LeftButton, Qt::LeftButton);
            clock->advance(std::chrono::milliseconds(499));
            EXPECT_EQ(dialog(), nullptr);
            clock->advance(std::chrono::milliseconds(1));
            ASSERT_NE(dialog(), nullptr);
            dstSend(row, QEvent::MouseButtonRelease, QPoint(20, y), Qt::LeftButton, Qt::NoButton);
            break;
        case Gesture::RightClick: {
            // A mouse context-menu event, as a right click sends.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, y), row->mapToGlobal(QPoint(20, y)));
            QApplication::sendEvent(row, &event);
            break;
        }
        case Gesture::MenuKey: {
            // A keyboard context-menu event, as the menu key sends.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), row->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(row, &event);
            break;
        }
        // The keys themselves on the focused row.
        case Gesture::MenuKeyPress:
            QTest::keyClick(row, Qt::Key_Menu);
            break;
        case Gesture::ShiftF10:
            QTest::keyClick(row, Qt::Key_F10, Qt::ShiftModifier);
            break;
        case Gesture::DeleteKey:
            QTest::keyClick(row, Qt::Key_Delete);
            break;
        case Gesture::SwipeLtr:
        case Gesture::SwipeRtl: {
            // From the end edge towards the start.
            const bool rtl = gesture == Gesture::SwipeRtl;
            // In a left-to-right window the press starts 10 px from the right edge and ends 10 px
            // from the left, and right-to-left mirrors it. A row 400 wide, for example, is dragged
            // 380 px, well past half its width.
            const QPoint from(rtl ? 10 : w - 10, y);
            const QPoint to(rtl ? w - 10 : 10, y);
            dstSend(row, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            dstSend(row, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
            dstSend(row, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            // Mid-drag the card follows the pointer past half the width and the delete background
            // shows, but the dialog waits for the release.
            EXPECT_GT(row->swipeOffset(), w / 2);
            EXPECT_TRUE(row->background()->isVisible());
            // The card moved towards the start.
            EXPECT_EQ(row->card()->x() < 0, !rtl);
            EXPECT_EQ(dialog(), nullptr);
            dstSend(row, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            // On release the card springs back to 0, the background hides and the dialog opens.
            EXPECT_EQ(row->swipeOffset(), 0);
            EXPECT_EQ(row->card()->x(), 0);
            EXPECT_FALSE(row->background()->isVisible());
            break;
        }
        }
        ConfirmationDialog *shown = dialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title(), QStringLiteral("Delete lesson"));
        // The title is isolated, so that in Arabic it is not scrambled.
        EXPECT_EQ(shown->message(), QStringLiteral("Are you sure you want to delete \"\u20681. Lesson\u2069\"?"));
        // No gesture pushes a route.
        EXPECT_TRUE(router->pushes().empty());

        // Cancel closes the dialog and leaves the row, the list entry and the file as they were.
        QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(screen->rows().size(), 1);
        EXPECT_EQ(t->list().size(), 1);
        EXPECT_TRUE(QFileInfo::exists(file));
    }
}

// A swipe that stops short opens nothing; a drag the other way does nothing.
TEST_F(DownloadsScreensTest, AShortOrWrongWaySwipeOpensNothing) {
    prepare();
    const QString file = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    fill({t->course(QStringLiteral("calc"), {dstLesson(1, file, "A")})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    DownloadedLessonRow *row = screen->rows()[0];
    const int w = row->width();
    const int y = row->height() / 2;
    // First a 30 px drag from the end edge, too short. Then a drag from the start edge towards the
    // end, the wrong way. Neither leaves an offset, a dialog or a push.
    for (const auto &[from, to] : {std::pair{w - 10, w - 40}, std::pair{10, w - 10}}) {
        dstSend(row, QEvent::MouseButtonPress, QPoint(from, y), Qt::LeftButton, Qt::LeftButton);
        dstSend(row, QEvent::MouseMove, QPoint(to, y), Qt::NoButton, Qt::LeftButton);
        dstSend(row, QEvent::MouseButtonRelease, QPoint(to, y), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(row->swipeOffset(), 0);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(router->pushes().empty());
    }
}

TEST_F(DownloadsScreensTest, DeletingTheOnlyLessonEmptiesTheCourseAndTheGrid) {
    prepare();
    const QString file = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    const QString other = t->fileIn(QStringLiteral("alg"), QStringLiteral("2_v"));
    fill({t->course(QStringLiteral("calc"), {dstLesson(1, file, "A")}),
          t->course(QStringLiteral("alg"), {dstLesson(2, other, "A")})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    // A second, unshown grid over the same container, to see that it follows the notifier's list
    // as well. It has no parent, so the unique_ptr frees it.
    auto *grid = new DownloadsScreen(t->harness.container);
    std::unique_ptr<DownloadsScreen> gridOwner(grid);
    ASSERT_EQ(grid->cells().size(), 2);

    // A keyboard context-menu event on the only row opens the delete-lesson dialog.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(screen->rows()[0], &event);
    ASSERT_NE(dialog(), nullptr);
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    // Confirming deletes the file and the entry. The detail screen then shows No downloads found,
    // and the other grid drops calc, leaving course_alg.
    ASSERT_TRUE(waitUntil([&] { return t->list().size() == 1; }));
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(screen->noDownloadsLabel()->isVisible());
    EXPECT_EQ(screen->noDownloadsLabel()->text(), QStringLiteral("No downloads found"));
    EXPECT_TRUE(screen->rows().isEmpty());
    ASSERT_EQ(grid->cells().size(), 1);
    EXPECT_EQ(grid->cells()[0]->objectName(), QStringLiteral("course_alg"));
}

TEST_F(DownloadsScreensTest, TheCourseDialogDeletesTheWholeCourse) {
    prepare();
    const QString file = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    fill({t->course(QStringLiteral("calc"), {dstLesson(1, file, "A")})});
    DownloadsScreen *screen = openGrid();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->cells().size(), 1);
    // A press held on the grid cell for exactly 500 ms of fake time opens the delete-course dialog
    // and pushes nothing.
    dstSend(screen->cells()[0], QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    clock->advance(std::chrono::milliseconds(500));
    dstSend(screen->cells()[0], QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(router->pushes().empty());
    EXPECT_EQ(dialog()->title(), QStringLiteral("Delete course"));
    EXPECT_EQ(dialog()->message(),
              QStringLiteral("Are you sure you want to delete all downloads for \"\u2068Course calc\u2069\"?"));
    // Confirming removes the list entry and the whole calc folder, and the grid falls back to its
    // empty view.
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return t->list().isEmpty(); }));
    settle();
    EXPECT_FALSE(QFileInfo::exists(t->downloads + QStringLiteral("/calc")));
    EXPECT_TRUE(screen->emptyView()->isVisible());
    EXPECT_TRUE(screen->cells().isEmpty());
}

// A slug that isn't listed gives the label and no sections.
TEST_F(DownloadsScreensTest, AnUnknownSlugShowsNoDownloadsFound) {
    make({t->course(QStringLiteral("calc"), {lesson(1, "a")})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("other"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->noDownloadsLabel()->isVisible());
    EXPECT_TRUE(screen->sections().isEmpty());
}

// The service refuses the path (its folder is another one): the refusal is
// logged, the file stays, the entry goes all the same, and the screen goes on.
TEST_F(DownloadsScreensTest, ARefusedFileDeletionStillRemovesTheEntry) {
    QTemporaryDir elsewhere;
    // The download service is given a folder of its own, so the file under t->downloads lies
    // outside it and its deletion is refused.
    prepare({downloadServiceProvider.overrideWithValue(
        std::make_shared<DownloadService>(nullptr, elsewhere.path()))});
    const QString file = t->fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    fill({t->course(QStringLiteral("calc"), {dstLesson(1, file, "A")})});
    DownloadedCourseDetailScreen *screen = openDetail(QStringLiteral("calc"));
    ASSERT_NE(screen, nullptr);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(screen->rows()[0], &event);
    ASSERT_NE(dialog(), nullptr);
    // The dialog still closes, the entry leaves the list and the screen, and the file stays on
    // disk.
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(t->list().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(screen->rows().isEmpty());
    EXPECT_TRUE(screen->noDownloadsLabel()->isVisible());
}

} // namespace
