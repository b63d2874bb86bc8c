/*
 * Tests the course details screen against a local fixture server. Each test registers replies for
 * the course, its section tree and its reviews, then builds the screen on the harness container.
 * It waits until the course, lessons and reviews views reach a data or error state, then reads
 * labels by object name. The fixture declares the server before the harness, so the server already
 * exists when the harness is built from it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/course_details_notifier.h"
#include "features/courses/presentation/course_details_screen.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// Collects the text of every QLabel below the view that has this object name, in findChildren
// order. An empty list means no such label, which the tests use to check that a label is absent.
QStringList textsOf(QWidget *view, const char *name) {
    QStringList texts;
    for (QLabel *label : view->findChildren<QLabel *>(QString::fromLatin1(name)))
        texts.append(label->text());
    return texts;
}

class CourseDetailsScreenTest : public ::testing::Test {
protected:
    // Loads English before each test so the expected strings below are the English ones; the first
    // test switches to Arabic partway through.
    CourseDetailsScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    // Registers the three GETs for one slug. The tree holds two sections with four lectures: the
    // second is an assignment and the last a zoom meeting. Per the first test, they number 1 to 4
    // across both sections and the assignment gets no row. Reviews are passed in raw so each test
    // picks its own page.
    void serve(const std::string &slug, const json &reviews) {
        const json tree = json::array(
            {course_test::sectionJson(1, "Basics",
                                      json::array({course_test::lectureJson(5, "Variables"),
                                                   course_test::lectureJson(6, "Checkpoint", "assignment"),
                                                   course_test::lectureJson(7, "Loops")})),
             course_test::sectionJson(2, "Pointers", json::array({course_test::lectureJson(8, "Addresses", "zoom_meeting")}))});
        server.reply("GET", "/api/v1/courses/show/" + slug,
                     Reply::json(json{{"data", course_test::courseJson(slug, "Intro to C")}}.dump()));
        server.reply("GET", "/api/v1/courses/sections/" + slug, Reply::json(json{{"data", tree}}.dump()));
        server.reply("GET", "/api/v1/courses/reviews/" + slug, Reply::json(reviews.dump()));
    }
    // True only when all three async views show Data; used as the waitUntil condition so no label
    // is read while any part is still loading.
    static bool allShowData(const CourseDetailsScreen &screen) {
        return screen.courseView()->currentView() == AsyncView::Data &&
               screen.lessonsView()->currentView() == AsyncView::Data &&
               screen.reviewsView()->currentView() == AsyncView::Data;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(CourseDetailsScreenTest, ShowsTheNameTheNumberedLessonsAndTheFirstReviews) {
    // Omar's review has no text, so only Mona's produces a reviewText label.
    serve("intro-c", course_test::pageJson(json::array({course_test::reviewJson(1, "Mona", 5, "Clear and short."),
                                                        course_test::reviewJson(2, "Omar", 4, nullptr)}),
                                           1, 2, 2, 3));
    CourseDetailsScreen screen(h.container, QStringLiteral("intro-c"));
    screen.resize(390, 780);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return allShowData(screen); }));

    EXPECT_EQ(textsOf(&screen, "courseName"), QStringList{QStringLiteral("Intro to C")});
    EXPECT_EQ(textsOf(screen.lessonsView(), "sectionTitle"), (QStringList{"Basics", "Pointers"}));
    // Numbers run across sections; the standalone quiz keeps its number but
    // shows no row.
    EXPECT_EQ(textsOf(screen.lessonsView(), "lectureTitle"), (QStringList{"1. Variables", "3. Loops", "4. Addresses"}));
    EXPECT_EQ(textsOf(screen.reviewsView(), "reviewer"), (QStringList{"Mona", "Omar"}));
    EXPECT_EQ(textsOf(screen.reviewsView(), "reviewText"), QStringList{QStringLiteral("Clear and short.")});
    EXPECT_TRUE(textsOf(screen.reviewsView(), "noReviews").isEmpty());

    // The language changes under the page: its own texts follow.
    AppLocalizations::load(QStringLiteral("ar"));
    screen.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QLocale::Arabic));
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("lessonsHeading"))->text(),
              arabic.courseDetailsScreenLessonsLabel());
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("reviewsHeading"))->text(),
              arabic.courseDetailsScreenReviewsLabel());
    // Guards the two equalities above: if the Arabic text matched the English, the headings would
    // pass without following the language change.
    EXPECT_NE(arabic.courseDetailsScreenLessonsLabel(), QStringLiteral("Lessons"));
    ASSERT_NE(screen.appBar(), nullptr);
    EXPECT_TRUE(screen.appBar()->backShown());
    // Only requires the Arabic title to appear somewhere in the bar's first label, so surrounding
    // text does not fail the check.
    EXPECT_NE(screen.appBar()->findChild<QLabel *>()->text().indexOf(arabic.courseDetailsScreenAppBarTitle()), -1);
}

TEST_F(CourseDetailsScreenTest, ACourseWithoutReviewsSaysSo) {
    serve("quiet", course_test::pageJson(json::array(), 1, 1, 2, 0));
    CourseDetailsScreen screen(h.container, QStringLiteral("quiet"));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return allShowData(screen); }));
    EXPECT_EQ(textsOf(screen.reviewsView(), "noReviews"), QStringList{QStringLiteral("No reviews yet.")});
}

TEST_F(CourseDetailsScreenTest, AnUnknownCourseShowsTheErrorAndRetryLoadsItAgain) {
    // Nothing is served for "later" yet, so the first loads get no registered reply and end in the
    // error view.
    CourseDetailsScreen screen(h.container, QStringLiteral("later"));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.courseView()->currentView() == AsyncView::Error; }));
    auto *error = qobject_cast<AppErrorWidget *>(screen.courseView()->currentWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->message().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return screen.reviewsView()->currentView() == AsyncView::Error; }));

    // The replies are registered only now, so the retry below is the first load that can succeed.
    serve("later", course_test::pageJson(json::array({course_test::reviewJson(1, "Mona", 5, nullptr)})));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // Checked without waiting: the retry click switches the course view to Loading before any
    // reply arrives.
    EXPECT_EQ(screen.courseView()->currentView(), AsyncView::Loading);
    ASSERT_TRUE(waitUntil([&] { return allShowData(screen); }));
    EXPECT_EQ(textsOf(&screen, "courseName"), QStringList{QStringLiteral("Intro to C")});
    // Six requests in all: the first round of three plus another three after the single retry
    // click.
    EXPECT_EQ(server.requestCount(), 6u);
}

} // namespace
