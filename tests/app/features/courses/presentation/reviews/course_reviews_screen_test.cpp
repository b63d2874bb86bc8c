/*
 * Checks CourseReviewsScreen for the course slug intro-c. The paginated list fetches reviews ten
 * to a page from the fixture server. The write button appears only when the screen arguments allow
 * writing, and it pushes the write-review route with the slug. A review that fails to read turns
 * the page into the error view. open() waits until the list body has left its loading state.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/reviews/course_reviews_screen.h"
#include "features/courses/presentation/widgets/course_review_item.h"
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

const char *const kReviewsPath = "/api/v1/courses/reviews/intro-c";

class CourseReviewsScreenTest : public ::testing::Test {
protected:
    CourseReviewsScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    std::unique_ptr<CourseReviewsScreen> open(bool canWrite) {
        auto screen = std::make_unique<CourseReviewsScreen>(h.container, CourseReviewsArgs{QStringLiteral("intro-c"), canWrite});
        screen->resize(390, 780);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->reviewList()->body() != PaginatedListWidgetBase::Body::loading; }));
        return screen;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(CourseReviewsScreenTest, ListsTenAPageAndOffersWritingOnlyWhenAllowed) {
    json reviews = json::array();
    for (int i = 1; i <= 3; ++i)
        reviews.push_back(course_test::reviewJson(i, "Learner " + std::to_string(i), 4, i == 2 ? json(nullptr) : json("Good")));
    server.reply("GET", kReviewsPath, Reply::json(course_test::pageJson(reviews).dump()));

    auto reading = open(false);
    EXPECT_EQ(reading->writeReviewButton(), nullptr);
    EXPECT_EQ(reading->reviewList()->findChildren<CourseReviewItem *>().size(), 3);
    ASSERT_FALSE(server.requests().empty());
    // The first fetch asks for page 1 with per_page 10.
    EXPECT_EQ(server.requests().back().queryValue("per_page"), "10");
    EXPECT_EQ(server.requests().back().queryValue("page"), "1");

    auto writing = open(true);
    AppFilledButton *write = writing->writeReviewButton();
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->text(), QStringLiteral("Write a review"));
    EXPECT_TRUE(write->isVisible());
    QTest::mouseClick(write, Qt::LeftButton);
    // The push is read as a route paired with its argument, here the course slug.
    const auto push = h.router->onlyPush();
    ASSERT_TRUE(push.has_value());
    EXPECT_EQ(push->first, QStringLiteral("/course_write_review"));
    EXPECT_EQ(push->second, QStringLiteral("intro-c"));
}

TEST_F(CourseReviewsScreenTest, AMalformedReviewFailsThePageWithTheErrorView) {
    json bad = course_test::reviewJson(1, "Ada", 4, "Good");
    // Without created_at the review cannot be read, so the page fails and no item is built.
    bad.erase("created_at");
    server.reply("GET", kReviewsPath, Reply::json(course_test::pageJson(json::array({bad})).dump()));
    auto screen = open(true);
    EXPECT_EQ(screen->reviewList()->body(), PaginatedListWidgetBase::Body::error);
    EXPECT_TRUE(screen->reviewList()->findChildren<CourseReviewItem *>().isEmpty());
}

} // namespace
