/*
 * Tests WriteReviewScreen inside a plain window with a SnackBarHost, as the app root builds it,
 * against fixture replies for a course's details, sections and reviews. Helpers rate by clicking a
 * star's left or right half, type and submit the review, and filter the server's recorded
 * requests; settled() tells when a submitted review has finished. The container's clock is
 * overridden with the same FakeClock the snack-bar host uses. The tests cover the posted JSON,
 * success closing the screen and reloading the review list, a refused review keeping its input,
 * the course card's rating text and the send arrow's mirroring.
 */
#include <gtest/gtest.h>

#include "core/widgets/app_icon.h"

#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/presentation/reviews/course_reviews_notifiers.h"
#include "features/courses/presentation/reviews/write_review_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;

namespace {

const char *const kAddReviewPath = "/api/v1/courses/add/review/intro-c";
const char *const kWrittenReviewsPath = "/api/v1/courses/reviews/intro-c";

// The screen in a window with the snack-bar host, as the root builds it.
class WriteReviewScreenTest : public ::testing::Test {
protected:
    WriteReviewScreenTest() {
        AppLocalizations::load(QStringLiteral("en"));
        // intro-c is served for every test; a test that opens another slug serves it first.
        serveCourse("intro-c", [](json &) {});
        window.resize(420, 820);
        // The host is parented to the window and shares the fake clock with the container.
        host = new SnackBarHost(&window, clock);
    }
    ~WriteReviewScreenTest() override {
        // The screen is deleted here, before the window, harness and server members are destroyed
        // after this body.
        delete screen;
        flushDeletes();
    }

    // `change` edits the course JSON before it is served, so a case can alter or drop one field.
    // Sections are served empty and reviews as an empty page.
    void serveCourse(const std::string &slug, const std::function<void(json &)> &change) {
        json course = course_test::courseJson(slug, "Intro to C");
        change(course);
        server.reply("GET", "/api/v1/courses/show/" + slug, Reply::json(json{{"data", course}}.dump()));
        server.reply("GET", "/api/v1/courses/sections/" + slug, Reply::json(R"({"data":[]})"));
        server.reply("GET", "/api/v1/courses/reviews/" + slug, Reply::json(course_test::pageJson(json::array()).dump()));
    }
    void open(const QString &slug = QStringLiteral("intro-c")) {
        // Each open replaces the previous screen, so one test can open several courses in turn.
        delete screen;
        screen = new WriteReviewScreen(h.container, slug, &window);
        screen->resize(window.size());
        window.show();
        ASSERT_TRUE(waitUntil([&] { return screen->courseView()->currentView() != AsyncView::Loading; }));
    }
    // A press on one half of a star.
    void tapStar(int index, bool rightHalf) {
        const QRectF star = screen->ratingBar()->starRect(index);
        // Clicks 2 px inside the star's left or right edge, at its vertical center. In the tests,
        // star index 2 gives 2.5 on its left half and 3.0 on its right.
        const QPoint at(qRound(rightHalf ? star.right() - 2 : star.left() + 2), qRound(star.center().y()));
        QTest::mouseClick(screen->ratingBar(), Qt::LeftButton, {}, at);
    }
    void send(const QString &text) {
        screen->reviewField()->setText(text);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    }
    // A null perPage matches any per_page; otherwise per_page must equal it.
    std::vector<Request> sent(const char *method, const char *path, const char *perPage = nullptr) const {
        std::vector<Request> found;
        for (const Request &r : server.requests())
            if (r.method == method && r.path == path && (!perPage || r.queryValue("per_page") == perPage))
                found.push_back(r);
        return found;
    }
    // Both parts are needed, because the notifier is also not loading before anything is sent, so
    // the POST must have been recorded too.
    bool settled() { return !h.container.read(addCourseReviewNotifierProvider).isLoading() && !sent("POST", kAddReviewPath).empty(); }
    SnackBarContent *snackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    Server server;
    // Declared after clock and server, which it uses, because members are constructed in
    // declaration order.
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
    QWidget window;
    SnackBarHost *host = nullptr;
    WriteReviewScreen *screen = nullptr;
};

TEST_F(WriteReviewScreenTest, SendsTheRatingAsARealAndTheTextAsTypedThenClosesAndReloadsTheList) {
    server.reply("POST", kAddReviewPath, Reply::json(R"({"message":"Thanks for your review."})"));
    // The reviews list under the writing screen.
    state::Subscription list = h.container.listen(courseReviewsNotifierProvider(QStringLiteral("intro-c")),
                                                  [](const auto *, const auto &) {});
    // Listening to the reviews notifier loads its first page, a GET with per_page 10, before the
    // screen opens.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", kWrittenReviewsPath, "10").size() == 1; }));
    open();
    // Submit stays disabled until a rating is chosen.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    tapStar(2, false);
    EXPECT_DOUBLE_EQ(screen->rating(), 2.5);
    tapStar(2, true);
    EXPECT_DOUBLE_EQ(screen->rating(), 3.0);
    ASSERT_TRUE(screen->submitButton()->isEnabled());

    send(QString());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(sent("POST", kAddReviewPath).size(), 1u);
    // An empty text is still sent as an empty string, and the rating is written as a real, 3.0.
    EXPECT_EQ(sent("POST", kAddReviewPath)[0].body, R"({"rating":3.0,"review":""})");
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Thanks for your review."));
    // Success shows the server's message and pops the screen once.
    EXPECT_EQ(h.router->trail(), QStringList{QStringLiteral("pop")});
    // Success also reloads the open review list from page 1.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", kWrittenReviewsPath, "10").size() == 2; }));
    EXPECT_EQ(sent("GET", kWrittenReviewsPath, "10").back().queryValue("page"), "1");
}

TEST_F(WriteReviewScreenTest, ARefusedReviewKeepsTheRatingAndTheTextWithSpaces) {
    server.reply("POST", kAddReviewPath, Reply::message("You are not enrolled in this course.", 422));
    open();
    tapStar(4, true);
    send(QStringLiteral("  Loved the labs  "));
    ASSERT_TRUE(waitUntil([&] { return settled() && h.container.read(addCourseReviewNotifierProvider).hasError(); }));
    // Leading and trailing spaces reach the server untrimmed, and the right half of star index 4
    // gives 5.0.
    EXPECT_EQ(json::parse(sent("POST", kAddReviewPath)[0].body), json({{"rating", 5.0}, {"review", "  Loved the labs  "}}));
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("You are not enrolled in this course."));
    EXPECT_EQ(snackBar()->background(), AppTheme::colors().error());
    // A refused review shows the server's message on the error background and navigates nowhere.
    EXPECT_TRUE(h.router->navigations().empty());
    EXPECT_DOUBLE_EQ(screen->rating(), 5.0);
    EXPECT_EQ(screen->reviewField()->text(), QStringLiteral("  Loved the labs  "));
    // And it can be sent again.
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // Clicking submit again with the kept input posts a second request.
    EXPECT_TRUE(waitUntil([&] { return sent("POST", kAddReviewPath).size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return settled(); }));
}

TEST_F(WriteReviewScreenTest, TheCourseCardShowsItsRatingAndCountAndFailsAlone) {
    struct Case {
        const char *slug;
        std::function<void(json &)> change;
        const char *shown;
    } cases[] = {
        {"whole", [](json &c) { c["rating"] = 4; }, "4.0 (3)"},
        {"half", [](json &c) { c["rating"] = 4.5; }, "4.5 (3)"},
        {"no-count", [](json &c) { c.erase("reviews_count"); }, "4.5 (0)"},
    };
    // The no-count case shows that the unchanged course JSON gives 4.5. A missing reviews_count
    // shows as 0, and a whole rating still shows one decimal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slug);
        serveCourse(c.slug, c.change);
        open(QString::fromLatin1(c.slug));
        auto *card = screen->courseView()->findChild<WriteReviewCourseCard *>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->ratingText(), QString::fromLatin1(c.shown));
    }

    // Without is_favorite the course cannot be read, and only the course view fails.
    serveCourse("broken", [](json &c) { c.erase("is_favorite"); });
    open(QStringLiteral("broken"));
    EXPECT_EQ(screen->courseView()->currentView(), AsyncView::Error);
    // The rest of the screen still works.
    tapStar(0, true);
    EXPECT_TRUE(screen->submitButton()->isEnabled());
}

// The send arrow points the way the text reads: mirrored in Arabic.
TEST_F(WriteReviewScreenTest, TheSendArrowPointsTheWayTheTextReads) {
    open();
    auto *arrow = screen->submitButton()->findChild<AppIcon *>();
    ASSERT_NE(arrow, nullptr);
    screen->setLayoutDirection(Qt::LeftToRight);
    const QImage english = arrow->grab().toImage();
    screen->setLayoutDirection(Qt::RightToLeft);
    const QImage arabic = arrow->grab().toImage();
    ASSERT_FALSE(english.isNull());
    // Guards the check below, since a symmetric image would equal its own mirror.
    EXPECT_NE(english, english.mirrored(true, false)); // the arrow has a direction
    // Right-to-left must draw the left-to-right image flipped horizontally.
    EXPECT_EQ(arabic, english.mirrored(true, false));
}

} // namespace
