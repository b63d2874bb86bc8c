/*
 * Tests the category courses screen against a fixture server, starting with a table check of when
 * two `FilteredCoursesArgs` are equal. Each screen test builds a `CategoryCoursesScreen` from a
 * title, optional university, college and stage lists and an optional section or category id. It
 * waits for the fixture server to see the expected requests or for cards to appear, then checks
 * the result. Later cases cover card texts, the favorite heart on a card, and how many grid
 * columns each window width gets.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/components/favorite_button_component.h"
#include "features/courses/presentation/lists/category_courses_notifiers.h"
#include "features/courses/presentation/lists/category_courses_screen.h"
#include "features/courses/presentation/widgets/course_card.h"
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

using Ids = std::optional<QList<qint64>>;

// Each row compares two argument sets. An empty list differs from an absent one, order inside a
// list counts, and the same ids placed in a different list make the sets unequal.
TEST(FilteredCoursesArgs, EqualOnlyWhenEveryListIsEqualInOrder)
{
    // A default-constructed optional stands for a list that was not given at all.
    const Ids none;
    struct Row {
        const char *name;
        FilteredCoursesArgs a, b;
        bool equal;
    };
    const Row rows[] = {
        {"same values", {QList<qint64>{1}, none, none}, {QList<qint64>{1}, none, none}, true},
        {"all absent", {}, {}, true},
        {"empty is not absent", {QList<qint64>{}, none, none}, {none, none, none}, false},
        {"order counts", {QList<qint64>{1, 2}, none, none}, {QList<qint64>{2, 1}, none, none}, false},
        {"same ids in another list", {QList<qint64>{1}, none, none}, {none, QList<qint64>{1}, none}, false},
        {"all three", {QList<qint64>{1}, QList<qint64>{101}, QList<qint64>{2}},
         {QList<qint64>{1}, QList<qint64>{101}, QList<qint64>{2}}, true},
    };
    for (const Row &row : rows) {
        // Names the failing row in the test output, since all rows share one assertion.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a == row.b, row.equal);
    }
}

// `server` is declared before `h`, so it is fully constructed when the harness is built from it;
// swapping the two would hand the harness an unconstructed server.
class CategoryCoursesScreenTest : public ::testing::Test {
protected:
    // English strings are loaded before each test, so texts such as "EGP 100", "Free" and the
    // message-bar heading compare against English.
    CategoryCoursesScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    static QList<CourseCard *> cards(const CategoryCoursesScreen &screen)
    {
        // Searches the whole subtree of the screen's list, so it counts every card built so far.
        return screen.list()->findChildren<CourseCard *>();
    }

    Server server;
    api_test::Harness h{server};
};

// The section id wins over the category id, which wins over the lists; each
// list asks its own path with its own query, page after page.
TEST_F(CategoryCoursesScreenTest, TheArgumentChoosesTheListAndItsQuery)
{
    // The section handler answers page 2 when the query asks for it and page 1 of 2 otherwise, so
    // the section row expects exactly two requests, one per page.
    const json two = course_test::pageJson(json::array({course_test::courseJson("a", "A")}), 1, 2);
    server.on("GET", "/api/v1/home/section-data/12", [&](const norvelanta::fixture::Request &r) {
        return Reply::json(r.queryValue("page") == std::optional<std::string>("2")
                               ? course_test::pageJson(json::array({course_test::courseJson("b", "B")}), 2, 2).dump()
                               : two.dump());
    });
    // The courses path always returns an empty page, so each row that uses it expects a single
    // request.
    server.reply("GET", "/api/v1/courses", Reply::json(course_test::pageJson(json::array()).dump()));
    struct Row {
        const char *name;
        Ids universities;
        std::optional<qint64> layoutId, categoryId;
        Ids colleges, stages;
        std::string path;
        std::vector<std::string> queries;
    };
    // The first row gives both a section id 12 and a category 5, yet only the section path is
    // asked, so the section wins.
    const Row rows[] = {
        {"section and category", std::nullopt, 12, 5, std::nullopt, std::nullopt, "/api/v1/home/section-data/12",
         {"id=12&page=1", "id=12&page=2"}},
        {"category and lists", QList<qint64>{1}, std::nullopt, 5, std::nullopt, std::nullopt, "/api/v1/courses",
         {"page=1&name&category_id=5"}},
        {"the three lists", QList<qint64>{1}, std::nullopt, std::nullopt, QList<qint64>{101}, QList<qint64>{2},
         "/api/v1/courses", {"page=1&name&universities[0]=1&colleges[0]=101&education_stages[0]=2"}},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "/api/v1/courses",
         {"page=1&name"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the requests so each row counts only its own.
        server.clearRequests();
        {
            // The arguments follow the screen's constructor order: container, title, universities,
            // section id, category id, colleges, stages.
            CategoryCoursesScreen screen(h.container, "Title", row.universities, row.layoutId, row.categoryId,
                                         row.colleges, row.stages);
            screen.resize(390, 2000);
            screen.show();
            // Waits until exactly the row's number of requests has arrived.
            ASSERT_TRUE(waitUntil([&] { return server.requestCount() == row.queries.size(); }));
            ASSERT_TRUE(waitUntil([&] { return screen.list()->body() != PaginatedListWidgetBase::Body::loading; }));
            // One more pass of events lets any extra request show up, so an unexpected further
            // page would make `queries` longer and fail the comparison below.
            QCoreApplication::processEvents();
            std::vector<std::string> queries;
            for (const auto &request : server.requests()) {
                EXPECT_EQ(request.path, row.path);
                queries.push_back(request.query);
            }
            EXPECT_EQ(queries, row.queries);
            // The search bar stays hidden in every row.
            EXPECT_FALSE(screen.list()->searchBar()->isVisible());
        }
    }
}

// A filtered list stays for the run: the same university, college and stage
// open again at once, without a request; a tap on a row opens its details.
TEST_F(CategoryCoursesScreenTest, AFilteredListReopensWithoutARequestAndARowOpensTheCourse)
{
    // Every courses query gets the same single-course page, so the request count alone shows
    // whether a second load happened.
    server.reply("GET", "/api/v1/courses",
                 Reply::json(course_test::pageJson(json::array({course_test::courseJson("calculus-1", "Calculus")})).dump()));
    // Both screens get equal lists, which `FilteredCoursesArgs` equality treats as the same
    // filter.
    const Ids u = QList<qint64>{1}, c = QList<qint64>{101}, s = QList<qint64>{2};
    {
        // This screen is destroyed at the end of the block, so the second screen can only find the
        // list in state that outlives it.
        CategoryCoursesScreen screen(h.container, "Cairo - Engineering - Stage 2", u, std::nullopt, std::nullopt, c, s);
        screen.resize(390, 780);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return cards(screen).size() == 1; }));
        QTest::mouseClick(cards(screen).at(0), Qt::LeftButton);
        // The router records navigation pushes; the tap should produce exactly one, carrying the
        // course details route and the course slug.
        const auto pushed = h.router->onlyPush();
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->first, "/course_details");
        EXPECT_EQ(pushed->second, "calculus-1");
        // A card built for this list has no heart.
        EXPECT_EQ(cards(screen).at(0)->favoriteButton(), nullptr);
    }
    CategoryCoursesScreen again(h.container, "Cairo - Engineering - Stage 2", u, std::nullopt, std::nullopt, c, s);
    again.resize(390, 780);
    again.show();
    // Only one pass of events and no waiting: the card must already be there, with the server
    // still at one request.
    QCoreApplication::processEvents();
    EXPECT_EQ(cards(again).size(), 1);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(CategoryCoursesScreenTest, TheCardShowsItsPriceAndRating)
{
    struct Row {
        const char *name;
        json changes;
        QString price, former, rating;
    };
    // Each row overlays `changes` on the default course, where null removes a key. Judging by the
    // last row, the defaults are price 300, former price 400 and 120 ratings. The former price
    // shows only when it is above the price, and a free course reads "Free" with no former price
    // whatever its prices are.
    const Row rows[] = {
        {"former price equal", {{"price", 100}, {"instead_of_price", 100}}, "EGP 100", "", "4.5 (120)"},
        {"former price above", {{"price", 100}, {"instead_of_price", 150}}, "EGP 100", "EGP 150", "4.5 (120)"},
        {"former price below", {{"price", 100}, {"instead_of_price", 80}}, "EGP 100", "", "4.5 (120)"},
        {"free with a price", {{"is_free", true}, {"price", 50}, {"instead_of_price", 80}}, "Free", "", "4.5 (120)"},
        {"no rating", {{"rating", nullptr}, {"instead_of_price", nullptr}}, "EGP 300", "", "0.0 (120)"},
        {"whole rating", {{"rating", 4}}, "EGP 300", "EGP 400", "4.0 (120)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        json course = course_test::courseJson();
        for (const auto &[key, value] : row.changes.items()) {
            if (value.is_null())
                course.erase(key);
            else
                course[key] = value;
        }
        // Passing `false` builds the card without a heart, and the tap callback does nothing.
        CourseCard card(h.container, false, Course::fromJson(course), [] {});
        EXPECT_EQ(card.priceText(), row.price);
        EXPECT_EQ(card.formerPriceText(), row.former);
        EXPECT_EQ(card.ratingText(), row.rating);
    }
}

// The heart flips and (signed in: at once) takes the course off the
// wishlist, without the tap reaching the card.
TEST_F(CategoryCoursesScreenTest, TheHeartTakesTheCourseOffTheWishlistAndNotTheCard)
{
    // Signed in, so the toggle is sent at once.
    h.session().signIn(QStringLiteral("token-1"));
    json answer = {{"success", true}, {"data", course_test::courseJson("intro-c")}};
    server.reply("POST", "/api/v1/favorites/toggle", Reply::json(answer.dump()));
    int cardTaps = 0;
    json course = course_test::courseJson("intro-c");
    course["is_favorite"] = true;
    // Passing `true` gives the card a heart; the callback counts taps that reach the card.
    CourseCard card(h.container, true, Course::fromJson(course), [&] { ++cardTaps; });
    card.resize(390, 140);
    card.show();
    ASSERT_NE(card.favoriteButton(), nullptr);
    EXPECT_TRUE(card.favoriteButton()->isFavorite());
    QTest::mouseClick(card.favoriteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    const auto toggle = server.requests().front();
    EXPECT_EQ(toggle.method, "POST");
    EXPECT_EQ(toggle.path, "/api/v1/favorites/toggle");
    // The toggle body carries only the course slug.
    EXPECT_EQ(json::parse(toggle.body), (json{{"course_slug", "intro-c"}}));
    EXPECT_FALSE(card.favoriteButton()->isFavorite());
    // The heart's click did not reach the card callback.
    EXPECT_EQ(cardTaps, 0);
    // A click near the corner, away from the heart, does reach the card.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(cardTaps, 1);
}

// The cards go in columns by the width, each at most 600 wide: one on a
// phone or a narrow window, three at the window's default width; the cards
// of a row share its top and its height, the longer name's as the shorter.
TEST_F(CategoryCoursesScreenTest, TheCardsColumnsFollowTheWidth)
{
    json courses = json::array();
    // The first course has a short name and the other five have long ones, so the first row mixes
    // both and the equal-height check below has something to catch.
    for (int i = 0; i < 6; ++i)
        courses.push_back(course_test::courseJson("c" + std::to_string(i),
                                                  i == 0 ? "Calculus" : "A course whose name takes two lines or more"));
    server.reply("GET", "/api/v1/home/section-data/12", Reply::json(course_test::pageJson(courses).dump()));
    // Section id 12 picks the section path that serves the six courses.
    CategoryCoursesScreen screen(h.container, "Title", std::nullopt, 12, std::nullopt, std::nullopt, std::nullopt);
    screen.resize(390, 2000);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return cards(screen).size() == 6; }));
    LazyItemView *grid = screen.list()->itemView();
    struct Case {
        int width;
        int columns;
    };
    // A width of 600 still gives one column, and 900 gives only two, consistent with the 600 cap
    // on card width.
    const Case cases[] = {{390, 1}, {600, 1}, {900, 2}, {1280, 3}, {1920, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        screen.resize(c.width, 2000);
        QCoreApplication::processEvents();
        // Forces the grid to lay out now, so the column count and geometry reflect the new width.
        grid->layoutNow();
        EXPECT_EQ(grid->columnCount(), c.columns);
        QWidget *first = grid->itemWidget(0);
        ASSERT_NE(first, nullptr);
        EXPECT_LE(first->width(), 600);
        // Every other card in the first row must share the first card's top and height.
        for (int i = 1; i < c.columns; ++i) {
            ASSERT_NE(grid->itemWidget(i), nullptr);
            EXPECT_EQ(grid->itemWidget(i)->y(), first->y()) << i;
            EXPECT_EQ(grid->itemWidget(i)->height(), first->height()) << i;
        }
    }
}

} // namespace
