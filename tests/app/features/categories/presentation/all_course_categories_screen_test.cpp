/*
 * Tests the screen that lists the categories of home section 12 through a paginated list, backed
 * by a local fixture server. It covers the query sent for each page, how a null or missing count
 * and a tap on a tile behave, the empty placeholder, and a page that fails because of one bad
 * category. Each test registers replies on the server, opens the screen and waits until the list
 * leaves its loading body. It then reads the tiles, the server's recorded requests and the routes
 * the router pushed.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "features/categories/data/categories_repository.h"
#include "features/categories/presentation/all_course_categories_screen.h"
#include "features/categories/presentation/widgets/course_category_item.h"
#include "features/courses/models/category_courses_args.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

constexpr const char *kCategoriesSection12 = "/api/v1/home/section-data/12";

// A discarded JSON value leaves courses_count out of the category, while null writes it as null.
// This lets a test cover both the absent and the null count.
json gridCategoryJson(int id, const std::string &name, const json &count)
{
    json category = {{"id", id}, {"name", name}, {"image", "https://cdn.example/c/" + std::to_string(id) + ".svg"}};
    if (!count.is_discarded())
        category["courses_count"] = count;
    return category;
}

class AllCourseCategoriesScreenTest : public ::testing::Test {
protected:
    // Loads the English texts, so the count and placeholder strings compare against English.
    AllCourseCategoriesScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    std::unique_ptr<AllCourseCategoriesScreen> open()
    {
        auto screen = std::make_unique<AllCourseCategoriesScreen>(h.container, 12);
        screen->resize(390, 2000);
        screen->show();
        // An EXPECT rather than an ASSERT, because this helper returns a value and an ASSERT
        // cannot be used in it.
        EXPECT_TRUE(waitUntil([&] { return screen->list()->body() != PaginatedListWidgetBase::Body::loading; }));
        QCoreApplication::processEvents();
        return screen;
    }
    static QList<CourseCategoryItem *> tiles(const AllCourseCategoriesScreen &screen)
    {
        return screen.list()->findChildren<CourseCategoryItem *>();
    }
    // Besides collecting the queries in order, every recorded request must have gone to the
    // section's path.
    std::vector<std::string> queries() const
    {
        std::vector<std::string> all;
        for (const Request &r : server.requests()) {
            EXPECT_EQ(r.path, kCategoriesSection12);
            all.push_back(r.query);
        }
        return all;
    }

    Server server;
    api_test::Harness h{server};
};

// Pages come from the section's path with "page" as the only query key; a
// page without "meta" is the last one.
TEST_F(AllCourseCategoriesScreenTest, PagesAskTheSectionPathWithOnlyThePage)
{
    server.on("GET", kCategoriesSection12, [](const Request &r) {
        // The second page's reply has no "meta", so the list requests no third page.
        if (r.queryValue("page") == std::optional<std::string>("2"))
            return Reply::json(json{{"data", json::array({gridCategoryJson(2, "Maths", 3)})}}.dump());
        // The first page's count of 12.0 must show as "12 courses".
        return Reply::json(course_test::pageJson(json::array({gridCategoryJson(1, "Science", 12.0)}), 1, 2).dump());
    });
    auto screen = open();
    ASSERT_TRUE(waitUntil([&] { return tiles(*screen).size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(queries(), (std::vector<std::string>{"page=1", "page=2"}));
    EXPECT_EQ(tiles(*screen).at(0)->countText(), QStringLiteral("12 courses"));
    EXPECT_FALSE(screen->list()->searchBar()->isVisible());
}

TEST_F(AllCourseCategoriesScreenTest, ACountOfNullOrNoneShowsZeroAndATapOpensTheCategory)
{
    // The same reply answers every request: Art with a null count, Law with none.
    server.reply("GET", kCategoriesSection12,
                 Reply::json(json{{"data", json::array({gridCategoryJson(7, "Art", nullptr),
                                                        gridCategoryJson(8, "Law", json(json::value_t::discarded))})}}
                                 .dump()));
    auto screen = open();
    ASSERT_EQ(tiles(*screen).size(), 2);
    for (CourseCategoryItem *tile : tiles(*screen))
        EXPECT_EQ(tile->countText(), QStringLiteral("0 courses"));
    // The reply has no "meta", so only one page is requested.
    EXPECT_EQ(server.requestCount(), 1u);

    QTest::mouseClick(tiles(*screen).at(0), Qt::LeftButton);
    const auto pushes = h.router->pushes();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].target, "/category_courses");
    const auto *args = pushes[0].valueAs<CategoryCoursesArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->title, QStringLiteral("Art"));
    EXPECT_EQ(args->categoryId, std::optional<qint64>(7));
    // A tap passes only the title and category id; the other filters stay unset.
    EXPECT_FALSE(args->layoutId || args->universities || args->colleges || args->educationStages);
}

TEST_F(AllCourseCategoriesScreenTest, AnEmptyFirstPageShowsNoDataAvailable)
{
    server.reply("GET", kCategoriesSection12, Reply::json(course_test::pageJson(json::array()).dump()));
    auto screen = open();
    ASSERT_EQ(screen->list()->body(), PaginatedListWidgetBase::Body::empty);
    auto *label = qobject_cast<QLabel *>(screen->list()->placeholderView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("No data available"));
}

// One bad category fails its whole page, as the unknown-error failure.
TEST_F(AllCourseCategoriesScreenTest, OneBadCategoryFailsThePage)
{
    json bad = gridCategoryJson(2, "Maths", 1);
    // A number where the name belongs makes this one category unreadable.
    bad["name"] = 5;
    server.reply("GET", kCategoriesSection12,
                 Reply::json(course_test::pageJson(json::array({gridCategoryJson(1, "Science", 1), bad})).dump()));
    // The failure is first checked straight from the repository, then checked on the screen, which
    // shows its error body and not even the good tile.
    const Failure failure =
        api_test::failureOf(h.container.read(categoriesRepositoryProvider)->getCategories(GetCategoriesParams{1, 12}));
    EXPECT_EQ(failure.code, -7);
    auto screen = open();
    EXPECT_EQ(screen->list()->body(), PaginatedListWidgetBase::Body::error);
    EXPECT_TRUE(tiles(*screen).isEmpty());
}

} // namespace
