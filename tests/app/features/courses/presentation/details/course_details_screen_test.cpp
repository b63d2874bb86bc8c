/*
 * Widget tests of the course details screen, built through the page fixture. Each test serves a
 * course by slug, opens it on the recording navigator and waits with loaded() until the course
 * header, the lesson tree and the reviews all show data. Labels are found by object name and
 * clicks are sent with QTest. Navigation is checked through the recording router's pushes and
 * trail, not real pages. Request counts come from the fixture server, which records every request,
 * and they are cleared where a step must be counted on its own.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/api/widgets/sliver_async_state_widget.h"
#include "core/components/favorite_button_component.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/presentation/details/course_details_app_bar.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/course_details_section.h"
#include "features/courses/presentation/details/course_header.h"
#include "features/courses/presentation/details/course_lessons_section.h"
#include "features/courses/presentation/details/course_reviews_section.h"
#include "features/courses/presentation/widgets/course_review_item.h"
#include "features/courses/presentation/widgets/lazy_rows.h"
#include "core/models/json_read.h"
#include "core/utils/shown_text.h"
#include "features/wishlist/presentation/wishlist_notifier.h"
#include "course_details_page_fixture.h"

using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;
using Qualities = QList<std::pair<QString, QString>>;

namespace {

QString textOf(QWidget *part, const char *name)
{
    auto *label = part->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

class CourseDetailsScreenTest : public CourseDetailsPageTest {
protected:
    // Thirty seconds by default; the tests that serve huge data pass longer limits.
    static bool loaded(CourseDetailsScreen *screen, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return waitUntil([&] {
            return screen->header()->courseView()->currentView() == AsyncView::Data &&
                   screen->lessonsSection()->sectionsView()->currentView() == AsyncView::Data &&
                   screen->reviewsSection()->reviewsView()->currentView() == AsyncView::Data;
        }, limit);
    }
    // The toggle answers with the course carrying the given favourite flag, under data, with
    // success set.
    void serveToggle(const std::string &slug, bool favourite)
    {
        json course = course_test::courseJson(slug, "Intro to C");
        course["is_favorite"] = favourite;
        server.reply("POST", "/api/v1/favorites/toggle", Reply::json(json{{"success", true}, {"data", course}}.dump()));
    }
    // Null while the course view shows no data widget, for instance while it shows an error.
    static FavoriteButtonComponent *heart(CourseDetailsScreen *screen)
    {
        // The shown course's own: one replaced by a reload waits for its deletion.
        QWidget *shown = screen->header()->courseView()->dataWidget();
        return shown ? shown->findChild<FavoriteButtonComponent *>() : nullptr;
    }
};

TEST_F(CourseDetailsScreenTest, TheHeaderShowsTheCourseWithItsPriceRatingAndFigures)
{
    struct Case {
        const char *slug;
        std::function<void(json &)> change;
        QString price, former, rating, count;
    };
    // The served defaults show EGP 300 against a former EGP 400, rating 4.5 and (3); a former
    // price equal to the price is hidden; a free course shows "Free" with no former price, a
    // rating of 4 reads "4.0" and a missing review count reads "(0)".
    const Case cases[] = {
        {"former-above", [](json &) {}, "EGP 300", "EGP 400", "4.5", "(3)"},
        {"former-equal", [](json &c) { c["instead_of_price"] = 300; }, "EGP 300", "<none>", "4.5", "(3)"},
        // A free course says so, as its cards do, and shows no former price.
        {"free",
         [](json &c) {
             c["is_free"] = true;
             c["price"] = 0;
             c["instead_of_price"] = 400;
             c["rating"] = 4;
             c.erase("reviews_count");
         },
         "Free", "<none>", "4.0", "(0)"},
    };
    // Each case opens a new page over the last one on the same navigator.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slug);
        serve(c.slug, c.change);
        CourseDetailsScreen *screen = open(QString::fromLatin1(c.slug));
        ASSERT_TRUE(loaded(screen));
        CourseHeader *header = screen->header();
        EXPECT_EQ(textOf(header, "courseName"), QStringLiteral("Intro to C"));
        EXPECT_EQ(textOf(header, "courseSummary"), QStringLiteral("Pointers without fear"));
        EXPECT_EQ(textOf(header, "coursePrice"), c.price);
        EXPECT_EQ(textOf(header, "courseFormerPrice"), c.former);
        EXPECT_EQ(textOf(header, "courseRating"), c.rating);
        EXPECT_EQ(textOf(header, "courseReviewsCount"), c.count);
        EXPECT_EQ(textOf(header, "courseLastUpdated"), QStringLiteral("Last updated 3/2024"));
        EXPECT_EQ(textOf(header, "courseLanguage"), QStringLiteral("English"));
        EXPECT_EQ(textOf(header, "courseMembers"), QStringLiteral("120 Members"));
        EXPECT_EQ(textOf(header, "courseLessons"), QStringLiteral("12 Lessons"));
        EXPECT_EQ(textOf(header, "courseDuration"), QStringLiteral("6h 30m"));
        if (c.former != QStringLiteral("<none>")) {
            EXPECT_TRUE(header->findChild<QLabel *>(QStringLiteral("courseFormerPrice"))->font().strikeOut());
        }
    }
    // The current page is the last one opened, the free course, which is why the price below is
    // expected to be the Arabic word for free.
    CourseDetailsSection *about = navigator->currentPage()->findChild<CourseDetailsSection *>();
    EXPECT_EQ(textOf(about, "instructorName"), QStringLiteral("Ada"));
    EXPECT_EQ(textOf(about, "instructorRating"), QStringLiteral("4.5"));

    // The page's own texts follow the language.
    AppLocalizations::load(QStringLiteral("ar"));
    // The expected texts are taken from the Arabic table rather than written out.
    navigator->currentPage()->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QLocale::Arabic));
    EXPECT_EQ(textOf(navigator->currentPage(), "courseMembers"), arabic.courseDetailsScreenStatItemMembersLabelCount(120));
    EXPECT_EQ(textOf(navigator->currentPage(), "coursePrice"), arabic.commonFree());
    EXPECT_EQ(textOf(navigator->currentPage(), "lessonsHeading"), arabic.courseDetailsScreenLessonsLabel());
    // Were the Arabic label the same as the English one, the heading check above would prove
    // nothing.
    EXPECT_NE(arabic.courseDetailsScreenLessonsLabel(), QStringLiteral("Lessons"));
}

// Ten megabytes where a title or a name belongs reach the page cut, in the
// header, the lessons, the instructor and the reviews.
TEST_F(CourseDetailsScreenTest, TenMegabyteTextsReachThePageCut)
{
    // 10 << 20 is 10,485,760 characters, used as every name, title, summary and review.
    const std::string huge(10 << 20, 'w');
    json reviews = course_test::pageJson(json::array({course_test::reviewJson(1, huge, 4, huge)}));
    serve("long-texts",
          [&huge](json &c) {
              c["name"] = huge;
              c["short_description"] = huge;
              c["instructor"]["name"] = huge;
          },
          json::array({course_test::sectionJson(1, huge, json::array({course_test::lectureJson(5, huge)}))}), reviews);
    CourseDetailsScreen *screen = open(QStringLiteral("long-texts"));
    ASSERT_TRUE(loaded(screen, std::chrono::minutes(2)));
    auto *rows = screen->lessonsSection()->findChild<LazyRows *>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rows->builtCount() > 0; }));
    // Names and titles are cut to kShownTextLimit characters and the summary and review text to
    // kParagraphLimit, each followed by a single ellipsis character.
    const QString title = QString(kShownTextLimit, QLatin1Char('w')) + QChar(0x2026);
    const QString paragraph = QString(jsonread::kParagraphLimit, QLatin1Char('w')) + QChar(0x2026);
    QWidget *page = navigator->currentPage();
    EXPECT_EQ(textOf(screen->header(), "courseName"), title);
    EXPECT_EQ(textOf(screen->header(), "courseSummary"), paragraph);
    EXPECT_EQ(textOf(page, "instructorName"), title);
    EXPECT_EQ(textOf(page, "sectionTitle"), title);
    // Numbered, then cut to one line's length again.
    EXPECT_EQ(textOf(rows->rowWidget(0), "lectureTitle"), shownText(QStringLiteral("1. ") + title));
    EXPECT_EQ(textOf(page, "reviewer"), title);
    EXPECT_EQ(textOf(page, "reviewText"), paragraph);
    // No label anywhere on the page holds more than the longest cut paragraph.
    qsizetype longest = 0;
    for (const QLabel *label : page->findChildren<QLabel *>())
        longest = std::max(longest, label->text().size());
    EXPECT_EQ(longest, paragraph.size());
}

TEST_F(CourseDetailsScreenTest, TheCoverPlaysTheIntroductionOnlyWhenThereIsOne)
{
    struct Case {
        const char *slug;
        std::function<void(json &)> change;
        std::optional<Qualities> plays;  // nothing: no preview
    };
    // A null qualities list still plays, with an empty list passed on; a null or empty video cover
    // gives no preview, and a click then pushes nothing.
    const Case cases[] = {
        {"with-qualities", [](json &) {},
         Qualities{{"720p", "https://cdn.example/videos/intro-720.mp4"}, {"360p", "https://cdn.example/videos/intro-360.mp4"}}},
        {"no-qualities", [](json &c) { c["qualities"] = nullptr; }, Qualities{}},
        {"no-video", [](json &c) { c["video_cover"] = nullptr; }, std::nullopt},
        {"empty-video", [](json &c) { c["video_cover"] = ""; }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slug);
        serve(c.slug, c.change);
        CourseDetailsScreen *screen = open(QString::fromLatin1(c.slug));
        ASSERT_TRUE(loaded(screen));
        CourseCoverBackground *cover = screen->sliverAppBar()->cover();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->showsPreview(), c.plays.has_value());
        // The share button shows in every case, preview or not.
        EXPECT_TRUE(screen->sliverAppBar()->shareButton()->isVisible());
        const std::size_t before = router().pushes().size();
        QTest::mouseClick(cover, Qt::LeftButton);
        if (!c.plays) {
            EXPECT_EQ(router().pushes().size(), before);
            continue;
        }
        EXPECT_EQ(cover->previewLabel()->text(), QStringLiteral("Preview This Course"));
        ASSERT_EQ(router().pushes().size(), before + 1);
        EXPECT_EQ(router().pushes().back().target, QStringLiteral("/course_video_player"));
        // Held in a local, so the pointer valueAs returns refers to a list that outlives the
        // statement.
        const auto pushes = router().pushes();
        const auto *args = pushes.back().valueAs<CourseVideoPlayerArgs>();
        ASSERT_NE(args, nullptr);
        // The address comes from the course's video cover, not from a quality entry.
        EXPECT_EQ(args->url, QStringLiteral("https://cdn.example/videos/intro.mp4"));
        // The qualities are passed on as served, in order.
        EXPECT_EQ(args->qualities, c.plays);
    }
}

TEST_F(CourseDetailsScreenTest, SeeAllShowsOnlyWhenTheCourseHasMoreReviewsThanShown)
{
    const json two = json::array({course_test::reviewJson(1, "Mona", 5, "Clear and short."),
                                  course_test::reviewJson(2, "Omar", 4, nullptr)});
    // The last page argument is the review total: "two" shows both of its two reviews and gets no
    // See all, while "three" shows two of three and gets one.
    serve("two", [](json &) {}, json::array(), course_test::pageJson(two, 1, 1, 2, 2));
    serve("three", [](json &) {}, json::array(), course_test::pageJson(two, 1, 2, 2, 3));
    serve("none", [](json &) {}, json::array(), course_test::pageJson(json::array(), 1, 1, 2, 0));

    CourseDetailsScreen *none = open(QStringLiteral("none"));
    ASSERT_TRUE(loaded(none));
    EXPECT_EQ(textOf(none->reviewsSection(), "noReviews"), QStringLiteral("No reviews yet."));

    CourseDetailsScreen *exact = open(QStringLiteral("two"));
    ASSERT_TRUE(loaded(exact));
    EXPECT_EQ(exact->reviewsSection()->findChildren<CourseReviewItem *>().size(), 2);
    EXPECT_EQ(exact->reviewsSection()->seeAllButton(), nullptr);

    CourseDetailsScreen *more = open(QStringLiteral("three"));
    ASSERT_TRUE(loaded(more));
    ASSERT_NE(more->reviewsSection()->seeAllButton(), nullptr);
    EXPECT_EQ(more->reviewsSection()->seeAllButton()->text(), QStringLiteral("See all"));
    QTest::mouseClick(more->reviewsSection()->seeAllButton(), Qt::LeftButton);
    ASSERT_FALSE(router().pushes().empty());
    EXPECT_EQ(router().pushes().back().target, QStringLiteral("/course_reviews"));
    const auto pushes = router().pushes();
        const auto *args = pushes.back().valueAs<CourseReviewsArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->slug, QStringLiteral("three"));
    // The reviews page is opened for this slug with writing a review turned off.
    EXPECT_FALSE(args->canWriteReview);
}

TEST_F(CourseDetailsScreenTest, ALessonRowPlaysItsPreviewAndTheOthersDoNothing)
{
    json preview = course_test::lectureJson(1, "Welcome");
    preview["qualities"] = {{"1080p", "https://cdn.example/l/1-1080.mp4"}, {"auto", "https://cdn.example/l/1.m3u8"}};
    json locked = course_test::lectureJson(2, "Locked");
    json noUrl = course_test::lectureJson(3, "Soon");
    noUrl.erase("video_url");
    // Four rows: a preview with qualities, a lecture with default fields, one without a video
    // address, and an attachment.
    serve("rows", [](json &) {},
          json::array({course_test::sectionJson(1, "Start", json::array({preview, locked, noUrl,
                                                                          course_test::lectureJson(5, "Notes", "attachment")}))}));
    CourseDetailsScreen *screen = open(QStringLiteral("rows"));
    ASSERT_TRUE(loaded(screen));
    // Rows are made as they come into view, a turn after the tree arrives.
    ASSERT_TRUE(waitUntil([&] { return screen->lessonsSection()->findChildren<LessonRowWidget *>().size() == 4; }));
    const QList<LessonRowWidget *> rows = screen->lessonsSection()->findChildren<LessonRowWidget *>();
    // All four rows are clicked, yet only one push results.
    for (LessonRowWidget *row : rows)
        QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(router().pushes().size(), 1u);
    EXPECT_EQ(router().pushes().back().target, QStringLiteral("/course_video_player"));
    const auto pushes = router().pushes();
        const auto *args = pushes.back().valueAs<CourseVideoPlayerArgs>();
    ASSERT_NE(args, nullptr);
    // The player gets the "auto" quality's address, not the 1080p one.
    EXPECT_EQ(args->url, QStringLiteral("https://cdn.example/l/1.m3u8"));
}

TEST_F(CourseDetailsScreenTest, AHundredThousandLessonsMakeOnlyTheRowsInView)
{
    json lectures = json::array();
    // Lecture ids run from 10 to 100,009.
    for (int i = 0; i < 100000; ++i)
        lectures.push_back(course_test::lectureJson(10 + i, "Lesson " + std::to_string(i)));
    // A title of a megabyte is shown cut, not laid out whole.
    lectures[0]["title"] = std::string(1 << 20, 'w');
    serve("huge", [](json &) {}, json::array({course_test::sectionJson(1, "All", lectures)}));
    CourseDetailsScreen *screen = open(QStringLiteral("huge"));
    // Reading 100,000 lessons in a debug build on a busy machine takes long.
    ASSERT_TRUE(loaded(screen, std::chrono::minutes(5)));
    auto *rows = screen->lessonsSection()->findChild<LazyRows *>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rows->builtCount() > 0; }));
    // All 100,000 rows are counted, but no more than 200 are built.
    EXPECT_EQ(rows->count(), 100000);
    const auto made = [&] { return screen->lessonsSection()->findChildren<LessonRowWidget *>().size(); };
    EXPECT_LE(rows->builtCount(), 200);
    EXPECT_LE(made(), 200);
    auto *first = rows->rowWidget(0)->findChild<QLabel *>(QStringLiteral("lectureTitle"));
    ASSERT_NE(first, nullptr);
    // The megabyte title reaches the label cut: the limit plus one ellipsis character at most.
    EXPECT_LE(first->text().size(), kShownTextLimit + 1);

    // Far down the list: the rows there are made, and still only a few.
    QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
    // Half the maximum puts the view far from the first row, so row 0 must have been taken down
    // and others built.
    bar->setValue(bar->maximum() / 2);
    ASSERT_TRUE(waitUntil([&] { return rows->rowWidget(0) == nullptr && rows->builtCount() > 0; }));
    // Deleted rows still count as children until their deferred deletion runs.
    flushDeletes();
    EXPECT_LE(rows->builtCount(), 200);
    EXPECT_LE(made(), 200);
}

// A completion toggle copies every section: the tiles are built again and
// each stays as the user left it.
TEST_F(CourseDetailsScreenTest, TilesKeepTheirStateWhenTheTreeIsAppliedAgain)
{
    h.session().signIn(QStringLiteral("tok"));
    serve("tree", [](json &) {},
          json::array({course_test::sectionJson(1, "One", json::array({course_test::lectureJson(5, "A")})),
                       course_test::sectionJson(2, "Two", json::array({course_test::lectureJson(7, "B")}))}));
    server.reply("POST", "/api/v1/courses/lectures/7/toggle-completion", Reply::json(R"({"message":"Done."})"));
    CourseDetailsScreen *screen = open(QStringLiteral("tree"));
    ASSERT_TRUE(loaded(screen));
    // The first tile starts expanded and the second collapsed; the two clicks swap them.
    QList<SectionExpansionTile *> tiles = screen->lessonsSection()->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(tiles[0]->isExpanded());
    EXPECT_FALSE(tiles[1]->isExpanded());
    QTest::mouseClick(tiles[0]->header(), Qt::LeftButton);
    QTest::mouseClick(tiles[1]->header(), Qt::LeftButton);

    auto &details = h.container.notifier(courseDetailsNotifierProvider(QStringLiteral("tree")));
    (void)details.toggleLectureCompletion(7);
    // The old first tile leaving the list shows the rebuild has happened.
    ASSERT_TRUE(waitUntil([&] { return !screen->lessonsSection()->tiles().contains(tiles[0]); }));
    tiles = screen->lessonsSection()->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_FALSE(tiles[0]->isExpanded());
    EXPECT_TRUE(tiles[1]->isExpanded());
    // The collapsed first tile's body stays hidden within the rebuilt tile.
    EXPECT_FALSE(tiles[0]->body()->isVisibleTo(tiles[0]));
}

TEST_F(CourseDetailsScreenTest, AToggleReloadsAWatchedWishlistOnce)
{
    h.session().signIn(QStringLiteral("tok"));
    server.reply("GET", "/api/v1/favorites", Reply::json(course_test::pageJson(json::array()).dump()));
    serve("intro-c", [](json &) {});
    serveToggle("intro-c", true);
    // A listener, so the wishlist is loaded and can be seen reloading.
    state::Subscription wishlist = h.container.listen(
        wishlistNotifierProvider, [](const WishlistNotifier::State *, const WishlistNotifier::State &) {});
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/v1/favorites") == 1; }));
    FavoriteButtonComponent *before = heart(screen);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->isFavorite());

    QTest::mouseClick(before, Qt::LeftButton);
    // The heart flips at once, before the answer.
    EXPECT_TRUE(before->isFavorite());
    // The answer's course replaces the shown one.
    ASSERT_TRUE(waitUntil([&] { return heart(screen) != nullptr && heart(screen) != before; }));
    EXPECT_TRUE(heart(screen)->isFavorite());
    // Exactly one more wishlist load follows the toggle.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/v1/favorites") == 2; }));
    EXPECT_EQ(requestsTo("/api/v1/favorites/toggle"), 1u);
    // The course is not asked for again: the toggle's answer supplies it.
    EXPECT_EQ(requestsTo("/api/v1/courses/show/intro-c"), 1u);
    EXPECT_EQ(requestsTo("/api/v1/favorites"), 2u);
}

TEST_F(CourseDetailsScreenTest, AFailedToggleShowsTheMessageAndTheAppBarRetryAsksOnlyForTheCourse)
{
    h.session().signIn(QStringLiteral("tok"));
    serve("intro-c", [](json &) {});
    // A 500 whose message becomes the snack bar's text.
    server.reply("POST", "/api/v1/favorites/toggle", Reply::json(R"({"message":"Try again later."})", 500));
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));
    QTest::mouseClick(heart(screen), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Try again later."));
    EXPECT_EQ(snackBar()->background(), AppTheme::colors().error());
    // Every part that shows the course fails; the others stay.
    EXPECT_EQ(screen->sliverAppBar()->courseView()->currentView(), AsyncView::Error);
    EXPECT_EQ(screen->header()->courseView()->currentView(), AsyncView::Error);
    EXPECT_EQ(screen->detailsSection()->courseView()->currentView(), AsyncView::Error);
    EXPECT_EQ(screen->actionBar()->courseView()->currentView(), AsyncView::Error);
    EXPECT_EQ(screen->lessonsSection()->sectionsView()->currentView(), AsyncView::Data);
    EXPECT_EQ(screen->reviewsSection()->reviewsView()->currentView(), AsyncView::Data);
    EXPECT_FALSE(screen->sliverAppBar()->shareButton()->isVisible());

    // Cleared, so that only the retry's requests are counted.
    server.clearRequests();
    auto *error = qobject_cast<AppErrorWidget *>(screen->sliverAppBar()->courseView()->currentWidget());
    ASSERT_NE(error, nullptr);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->header()->courseView()->currentView() == AsyncView::Data; }));
    // The app bar's retry asks for the course alone.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().path, "/api/v1/courses/show/intro-c");
    EXPECT_NE(screen->sliverAppBar()->cover(), nullptr);
}

TEST_F(CourseDetailsScreenTest, ASignedOutHeartAsksForSignInFirst)
{
    serve("intro-c", [](json &) {});
    serveToggle("intro-c", true);
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));

    // Sign-in abandoned: nothing is sent.
    QTest::mouseClick(heart(screen), Qt::LeftButton);
    EXPECT_EQ(router().trail(), QStringList{QStringLiteral("push /sign_in")});
    EXPECT_EQ(requestsTo("/api/v1/favorites/toggle"), 0u);

    // A true result counts as signed in, and the toggle is sent.
    router().pushResults[QStringLiteral("/sign_in")] = true;
    QTest::mouseClick(heart(screen), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/v1/favorites/toggle") == 1; }));
    EXPECT_EQ(router().trail(), (QStringList{"push /sign_in", "push /sign_in"}));
}

TEST_F(CourseDetailsScreenTest, TheHeartThroughSignInOnlyEverAddsTheCourseAsTheLearnerSeesIt)
{
    // Signed out no course is anyone's favourite; the learner's own view
    // decides whether the toggle is needed.
    for (const bool alreadyTheirs : {true, false}) {
        SCOPED_TRACE(alreadyTheirs);
        // Signed out again and cleared, so each round starts from the same point.
        h.session().setStateForTest(SessionState{});
        server.clearRequests();
        const std::string slug = alreadyTheirs ? "liked" : "new";
        // Signed out the course is nobody's favourite; a request with a token sees it as favourite
        // only in the first round.
        serveBySession(slug, [](json &) {}, [&](json &c) { c["is_favorite"] = alreadyTheirs; });
        serveToggle(slug, true);
        CourseDetailsScreen *screen = open(QString::fromStdString(slug));
        ASSERT_TRUE(loaded(screen));
        ASSERT_FALSE(heart(screen)->isFavorite());
        // The sign-in push succeeds and signs in while it is pushed.
        signInWhenAsked();
        int settled = 0;
        QObject::connect(screen->header(), &CourseHeader::favouriteSettledAfterSignIn, screen,
                         [&settled] { ++settled; });

        QTest::mouseClick(heart(screen), Qt::LeftButton);
        const std::string toggle = "/api/v1/favorites/toggle";
        // Settled: the reload is in and a toggle, if one was sent, answered.
        ASSERT_TRUE(waitUntil([&] { return settled > 0; }));
        // At least two details requests: the first load and the reload after sign-in.
        EXPECT_GE(requestsTo("/api/v1/courses/show/" + slug), 2u);
        // A toggle is sent only when the learner's own view lacks the favourite, so the heart only
        // ever adds.
        EXPECT_EQ(requestsTo(toggle), alreadyTheirs ? 0u : 1u);
        // The sections and reviews follow the new account too.
        EXPECT_TRUE(waitUntil([&] {
            return requestsTo("/api/v1/courses/sections/" + slug) == 2 &&
                   requestsTo("/api/v1/courses/reviews/" + slug) == 2;
        }));
        ASSERT_TRUE(waitUntil([&] { return heart(screen) != nullptr && heart(screen)->isFavorite(); }));
        // Still one toggle at most after everything has settled, and the signal fired once.
        EXPECT_EQ(requestsTo(toggle), alreadyTheirs ? 0u : 1u);
        EXPECT_EQ(settled, 1);
        router().whilePushed.clear();
    }
}

TEST_F(CourseDetailsScreenTest, SigningInOrOutWhileThePageIsOpenReloadsIt)
{
    // A signed-in learner sees the course as favourite, enrolled, confirmed and paid; signed out
    // it stays a course to buy.
    serveBySession("intro-c", [](json &) {}, [](json &c) {
        c["is_favorite"] = true;
        c["is_enrolled"] = true;
        c["enrolled_status"] = "confirmed";
        c["payment_status"] = "paid";
    });
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));
    ASSERT_EQ(screen->actionBar()->variant(), CourseActionBarVariant::buyCourse);

    // Signing in reloads the page, which switches the action bar and fills the heart.
    h.session().signIn(QStringLiteral("tok"));
    ASSERT_TRUE(waitUntil([&] {
        return screen->actionBar()->variant() == CourseActionBarVariant::continueLearning && heart(screen) &&
               heart(screen)->isFavorite();
    }));
    h.session().setStateForTest(SessionState{});
    ASSERT_TRUE(waitUntil([&] { return screen->actionBar()->variant() == CourseActionBarVariant::buyCourse; }));
    EXPECT_FALSE(heart(screen)->isFavorite());
    // Three details requests: on opening, on signing in and on signing out; the sections follow.
    EXPECT_EQ(requestsTo("/api/v1/courses/show/intro-c"), 3u);
    EXPECT_TRUE(waitUntil([&] { return requestsTo("/api/v1/courses/sections/intro-c") == 3; }));
}

TEST_F(CourseDetailsScreenTest, TheBackArrowOfAFirstPageGoesToTheMainTabs)
{
    serve("intro-c", [](json &) {});
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));
    AppAppBar *bar = screen->sliverAppBar()->bar();
    EXPECT_TRUE(bar->backShown());
    EXPECT_EQ(textOf(bar, "appBarTitle"), QStringLiteral("Course Details"));
    QTest::mouseClick(bar->backIcon(), Qt::LeftButton);
    // The page is the first one pushed, and its back arrow goes to the main tabs.
    EXPECT_EQ(router().trail(), QStringList{QStringLiteral("go /main")});
}

TEST_F(CourseDetailsScreenTest, AnUnknownCourseShowsTheServersMessageWithRetry)
{
    // All three parts fail with the same 404 message.
    server.reply("GET", "/api/v1/courses/show/gone", Reply::json(R"({"message":"Course not found."})", 404));
    server.reply("GET", "/api/v1/courses/sections/gone", Reply::json(R"({"message":"Course not found."})", 404));
    server.reply("GET", "/api/v1/courses/reviews/gone", Reply::json(R"({"message":"Course not found."})", 404));
    CourseDetailsScreen *screen = open(QStringLiteral("gone"));
    ASSERT_TRUE(waitUntil([&] { return screen->header()->courseView()->currentView() == AsyncView::Error; }));
    auto *error = qobject_cast<AppErrorWidget *>(screen->header()->courseView()->currentWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), QStringLiteral("Course not found."));
    // Back stays in reach while there is no course.
    EXPECT_TRUE(screen->sliverAppBar()->bar()->backShown());

    // The reviews' answer may still be on its way; it must not count as a
    // request of the retry.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 3; }));
    serve("gone", [](json &) {});
    server.clearRequests();
    // This retry reloads all three parts, unlike the app bar retry after a failed toggle, which
    // asks for the course alone.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(server.requestCount(), 3u);
}

// The bar is see-through over the cover and white once the cover has gone
// under it.
TEST_F(CourseDetailsScreenTest, TheAppBarCollapsesAsThePageScrolls)
{
    // Three lectures make the page taller than the expanded bar, so it can scroll past it.
    serve("intro-c", [](json &) {},
          json::array({course_test::sectionJson(1, "One", json::array({course_test::lectureJson(1, "A"),
                                                                        course_test::lectureJson(2, "B"),
                                                                        course_test::lectureJson(3, "C")}))}));
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(loaded(screen));
    QScrollBar *scroll = screen->scrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), CourseDetailsSliverAppBar::kExpandedHeight);
    EXPECT_DOUBLE_EQ(screen->sliverAppBar()->collapse(), 0);
    // Scrolling half of the distance between expanded and collapsed heights gives a collapse of
    // 0.5.
    scroll->setValue((CourseDetailsSliverAppBar::kExpandedHeight - CourseDetailsSliverAppBar::kCollapsedHeight) / 2);
    EXPECT_NEAR(screen->sliverAppBar()->collapse(), 0.5, 0.01);
    scroll->setValue(CourseDetailsSliverAppBar::kExpandedHeight);
    EXPECT_DOUBLE_EQ(screen->sliverAppBar()->collapse(), 1);
    // Fully collapsed, the bar stays pinned at the top of the viewport.
    EXPECT_EQ(screen->sliverAppBar()->bar()->mapTo(screen->scrollArea()->viewport(), QPoint(0, 0)), QPoint(0, 0));
}

// A 16:9 picture for the cover, served by the test server.
Reply coverPicture()
{
    // 480 by 270 is 16:9; the image is encoded as PNG into the reply body.
    QImage image(480, 270, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Reply reply;
    reply.body = bytes.toStdString();
    reply.contentType = "image/png";
    return reply;
}

// At 1920 by 1000 the page keeps to a reading width, centred, the heart near
// the title and the action bar as wide as the page; the cover's band spans
// the window, taller than a phone's, and shows the whole picture. In both
// directions.
TEST_F(CourseDetailsScreenTest, AWideWindowKeepsThePageReadableAndTheCoverWhole)
{
    // The navigator is sized by hand in the fixture, so it has to follow the window.
    window.resize(1920, 1000);
    navigator->resize(window.size());
    server.reply("GET", "/cover.png", coverPicture());
    const std::string cover = server.url("/cover.png");
    serve("wide", [&cover](json &c) { c["cover"] = cover; });
    // Each direction opens its own page and pops it at the end.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window.setLayoutDirection(direction);
        CourseDetailsScreen *screen = open(QStringLiteral("wide"));
        ASSERT_TRUE(loaded(screen));
        CourseCoverBackground *band = screen->sliverAppBar()->cover();
        ASSERT_NE(band, nullptr);
        ASSERT_TRUE(waitUntil([&] { return band->picture()->hasImage(); }));
        // Lets the layout settle after the picture arrives, before anything is measured.
        QCoreApplication::processEvents();
        const QRect page = screen->rect();
        const auto placed = [screen](const QWidget *part) { return QRect(part->mapTo(screen, QPoint(0, 0)), part->size()); };
        const auto centred = [&page](const QRect &part) {
            // Centred means the left and right margins differ by no more than 20 pixels.
            return std::abs((part.left() - page.left()) - (page.right() - part.right())) <= 20;
        };

        const QRect parts = placed(screen->findChild<QWidget *>(QStringLiteral("courseDetailsParts")));
        // The parts are at least one page column wide and no more than 32 pixels wider.
        EXPECT_LE(parts.width(), ScreenFrame::kPageColumnWidth + 32);
        EXPECT_GE(parts.width(), ScreenFrame::kPageColumnWidth);
        EXPECT_TRUE(centred(parts)) << parts.left() << " " << parts.right();
        const QRect title = placed(screen->header()->findChild<QLabel *>(QStringLiteral("courseName")));
        const QRect favourite = placed(heart(screen));
        // The title and the heart together fit within one column.
        EXPECT_LE(std::max(favourite.right(), title.right()) - std::min(favourite.left(), title.left()),
                  ScreenFrame::kPageColumnWidth);
        const QRect bar = placed(screen->actionBar());
        EXPECT_LE(bar.width(), ScreenFrame::kPageColumnWidth);
        EXPECT_TRUE(centred(bar)) << bar.left() << " " << bar.right();

        const int view = screen->scrollArea()->viewport()->height();
        // The band is as wide as the viewport, taller than its phone height, and no taller than
        // its share of the viewport height, rounded, plus one pixel.
        EXPECT_EQ(band->width(), screen->scrollArea()->viewport()->width());
        EXPECT_GT(band->height(), CourseCoverBackground::kHeight);
        EXPECT_LE(band->height(), qRound(view * CourseCoverBackground::kViewShare) + 1);
        const QRect shown = band->picture()->shownRect();
        // The whole picture lies inside its widget and keeps the 16:9 shape, so nothing of it is
        // cropped.
        EXPECT_TRUE(band->picture()->rect().contains(shown)) << shown.width() << "x" << shown.height();
        EXPECT_NEAR(double(shown.width()) / shown.height(), 16.0 / 9.0, 0.02);
        navigator->pop();
        navigator->finishTransitions();
    }
}

} // namespace
