/*
 * Widget tests for the home strip sections, each built by homeSectionView from a layout and loaded
 * from a fixture server reply for its section id. The shown helper takes ownership of the view,
 * gives it a fixed size and waits until its state view leaves Loading. Tests then check the
 * strip's tiles, trailing or header "See all", empty view and error, and the routes pushed to the
 * harness's recording router. They also drive drags, layout direction and locale changes, and
 * check tile heights with the app's fonts applied.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include "core/api/widgets/app_error_widget.h"
#include "core/design_system/app_theme.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/horizontal_drag_scroll_area.h"
#include "features/courses/models/category_courses_args.h"
#include "features/home/presentation/widgets/home_category_item.h"
#include "features/home/presentation/widgets/home_course_item.h"
#include "features/home/presentation/widgets/home_section_empty_view.h"
#include "features/home/presentation/widgets/home_section_view.h"
#include "features/home/presentation/widgets/home_strip.h"
#include "features/home/presentation/widgets/home_strip_sections.h"
#include "features/home/presentation/widgets/university_item.h"
#include "features/universities/models/colleges_screen_args.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/text_ink.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;

namespace {

class HomeStripSectionsTest : public ::testing::Test {
protected:
    // English strings are loaded so texts such as "No results found" and "12 courses" match.
    HomeStripSectionsTest() { AppLocalizations::load(QStringLiteral("en")); }

    void answer(int section, const json &data)
    {
        // Serves one reply for the section's data path, with the given array wrapped under "data".
        server.reply("GET", "/api/v1/home/section-data/" + std::to_string(section),
                     Reply::json(json{{"data", data}}.dump()));
    }

    // The section's view, shown, once its content is in.
    std::unique_ptr<HomeStripSection> shown(HomeLayout layout)
    {
        auto *view = qobject_cast<HomeStripSection *>(homeSectionView(h.container, layout));
        EXPECT_NE(view, nullptr);
        // The caller owns the view from here, so each view is deleted when its pointer leaves the
        // test.
        std::unique_ptr<HomeStripSection> owned(view);
        // A fixed 420 by 400 size gives the strip a known width for the height and scroll checks.
        owned->resize(420, 400);
        owned->show();
        // Leaving Loading can mean content or an error; the failing-strip test relies on the error
        // case too.
        EXPECT_TRUE(waitUntil([&] { return owned->stateView()->currentView() != AsyncView::Loading; }));
        return owned;
    }

    static json categoryJson(int id, const std::string &name)
    {
        return {{"id", id}, {"name", name}, {"image", "https://cdn.example/c.svg"}};
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(HomeStripSectionsTest, ACourseStripEndsWithSeeAllOnlyWhenItHasCourses)
{
    // Three courses for section 4 and an empty list for section 5.
    answer(4, json::array({course_test::courseJson("a"), course_test::courseJson("b"), course_test::courseJson("c")}));
    answer(5, json::array());
    const auto three = shown({4, HomeLayoutType::popularCourses, "Popular"});
    ASSERT_NE(three->strip(), nullptr);
    const QList<QWidget *> items = three->strip()->items();
    // Three course tiles plus one trailing item that holds the "See all" button.
    ASSERT_EQ(items.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(qobject_cast<HomeCourseItem *>(items[i]), nullptr) << i;
    EXPECT_NE(items[3]->findChild<AppTextButton *>(QStringLiteral("seeAllButton")), nullptr);
    EXPECT_EQ(three->strip()->seeAllButton(), nullptr);  // none in the header
    EXPECT_EQ(three->strip()->title(), "Popular");

    const auto none = shown({5, HomeLayoutType::allCourses, "All"});
    ASSERT_NE(none->strip(), nullptr);
    EXPECT_TRUE(none->strip()->items().isEmpty());
    ASSERT_NE(none->strip()->emptyView(), nullptr);
    // emptyView returns a plain widget, cast here to read its text.
    EXPECT_EQ(static_cast<HomeSectionEmptyView *>(none->strip()->emptyView())->text(), "No results found");
    EXPECT_TRUE(none->findChildren<AppTextButton *>(QStringLiteral("seeAllButton")).isEmpty());
    EXPECT_EQ(none->strip()->title(), "All");
}

// An Arabic course strip is as tall as its tiles need (their titles' lines
// are taller than English ones), so a two-line Arabic title keeps the dots
// below its line; an English strip keeps its own height.
TEST_F(HomeStripSectionsTest, ACourseStripHoldsItsArabicTilesWhole)
{
    // The app's fonts, as the root widget loads them.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    // Repeating the phrase makes the title long enough to wrap to two lines.
    json arabic = course_test::courseJson("a");
    arabic["name"] = "في التالي على في التالي على في التالي على";
    answer(4, json::array({arabic}));
    answer(5, json::array({course_test::courseJson("b")}));
    const auto english = shown({5, HomeLayoutType::allCourses, "All"});
    const QWidget *englishRow = english->findChild<QWidget *>(QStringLiteral("homeStripRow"));
    ASSERT_NE(englishRow, nullptr);
    // The English row keeps the 260 px height.
    EXPECT_EQ(englishRow->height(), 260);

    const auto courses = shown({4, HomeLayoutType::allCourses, "All"});
    auto *tile = qobject_cast<HomeCourseItem *>(courses->strip()->items().at(0));
    ASSERT_NE(tile, nullptr);
    const QWidget *row = courses->findChild<QWidget *>(QStringLiteral("homeStripRow"));
    ASSERT_NE(row, nullptr);
    // The Arabic row grows past 260 so its tile is not squeezed below its minimum size hint.
    EXPECT_GT(row->height(), 260);
    EXPECT_GE(tile->height(), tile->minimumSizeHint().height());
    QWidget *name = tile->findChild<QWidget *>(QStringLiteral("homeCourseItemName"));
    ASSERT_NE(name, nullptr);
    // The direction is application-wide, so it is set right to left only for the ink check and
    // then set back for later tests.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    text_ink::expectInkWhole(*name, QStringLiteral("التالي"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Empty categories and universities keep their "See all", which still opens
// the section's whole list.
TEST_F(HomeStripSectionsTest, EmptyCategoriesAndUniversitiesKeepSeeAll)
{
    // Both sections answer with empty lists.
    answer(2, json::array());
    answer(3, json::array());
    const auto categories = shown({2, HomeLayoutType::categories, "Categories"});
    const auto universities = shown({3, HomeLayoutType::universities, "Universities"});
    for (HomeStripSection *view : {categories.get(), universities.get()}) {
        ASSERT_NE(view->strip(), nullptr);
        EXPECT_NE(view->strip()->emptyView(), nullptr);
        ASSERT_NE(view->strip()->seeAllButton(), nullptr);
        // Each click pushes one route: categories first, then universities.
        QTest::mouseClick(view->strip()->seeAllButton(), Qt::LeftButton);
    }
    const auto pushes = h.router->pushes();
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].target, "/all_course_categories");
    ASSERT_NE(pushes[0].valueAs<qint64>(), nullptr);
    // The pushed value is the section id as qint64: 2 for categories, 3 for universities.
    EXPECT_EQ(*pushes[0].valueAs<qint64>(), 2);
    EXPECT_EQ(pushes[1].target, "/universities");
    ASSERT_NE(pushes[1].valueAs<qint64>(), nullptr);
    EXPECT_EQ(*pushes[1].valueAs<qint64>(), 3);
}

// Every tile and button goes where it should, with what it should carry.
TEST_F(HomeStripSectionsTest, EveryControlPushesItsRouteWithItsArgument)
{
    answer(2, json::array({categoryJson(6, "Maths")}));
    // A university with courses_count 12, read back at the end as its tile's text.
    answer(3, json::array({{{"id", 9}, {"name", "Cairo"}, {"image", "https://cdn.example/u.png"}, {"courses_count", 12}}}));
    answer(4, json::array({course_test::courseJson("data-structures-101")}));
    const auto categories = shown({2, HomeLayoutType::categories, "Categories"});
    const auto universities = shown({3, HomeLayoutType::universities, "Universities"});
    const auto courses = shown({4, HomeLayoutType::trendingCourses, "Trending"});

    QTest::mouseClick(categories->strip()->items().at(0), Qt::LeftButton);
    QTest::mouseClick(universities->strip()->items().at(0), Qt::LeftButton);
    QTest::mouseClick(courses->strip()->items().at(0), Qt::LeftButton);
    // Item 1 is the trailing "See all" item after the one course tile, clicked through its button.
    QTest::mouseClick(courses->strip()->items().at(1)->findChild<AppTextButton *>(), Qt::LeftButton);

    const auto pushes = h.router->pushes();
    ASSERT_EQ(pushes.size(), 4u);
    EXPECT_EQ(pushes[0].target, "/category_courses");
    const auto *category = pushes[0].valueAs<CategoryCoursesArgs>();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->title, "Maths");
    // A category tile carries its category id and no layout id or universities filter.
    EXPECT_EQ(category->categoryId, std::optional<qint64>(6));
    EXPECT_EQ(category->layoutId, std::nullopt);
    EXPECT_EQ(category->universities, std::nullopt);

    EXPECT_EQ(pushes[1].target, "/colleges");
    const auto *colleges = pushes[1].valueAs<CollegesScreenArgs>();
    ASSERT_NE(colleges, nullptr);
    EXPECT_EQ(colleges->universityId, 9);
    EXPECT_EQ(colleges->universityName, "Cairo");

    EXPECT_EQ(pushes[2].target, "/course_details");
    ASSERT_NE(pushes[2].valueAs<QString>(), nullptr);
    EXPECT_EQ(*pushes[2].valueAs<QString>(), "data-structures-101");

    EXPECT_EQ(pushes[3].target, "/category_courses");
    const auto *section = pushes[3].valueAs<CategoryCoursesArgs>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->title, "Trending");
    // The section's "See all" carries the layout id 4 and the section name as title, with no
    // category id.
    EXPECT_EQ(section->layoutId, std::optional<qint64>(4));
    EXPECT_EQ(section->categoryId, std::nullopt);

    EXPECT_EQ(static_cast<UniversityItem *>(universities->strip()->items().at(0))->coursesText(), "12 courses");
}

// A drag along a strip scrolls it and opens nothing; a click still opens.
TEST_F(HomeStripSectionsTest, ADragScrollsTheStripWithoutATap)
{
    // Six tiles are wider than the 420 px view, so the scroll bar has room to move.
    json many = json::array();
    for (int i = 0; i < 6; ++i)
        many.push_back(course_test::courseJson("c" + std::to_string(i)));
    answer(4, many);
    const auto courses = shown({4, HomeLayoutType::allCourses, "All"});
    // Waiting for the window to be exposed makes the mouse events and mapped positions real.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(courses.get()));
    HorizontalDragScrollArea *row = courses->strip()->row();
    ASSERT_NE(row, nullptr);
    QScrollBar *bar = row->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    QWidget *tile = courses->strip()->items().at(1);
    // The pointer moves on the screen while the tile moves under it.
    const QPoint from = tile->mapToGlobal(tile->rect().center());
    QTest::mousePress(tile, Qt::LeftButton, {}, tile->mapFromGlobal(from));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(tile, tile->mapFromGlobal(from - QPoint(30 * step, 0)));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->mapFromGlobal(from - QPoint(150, 0)));
    EXPECT_EQ(bar->value(), 150);
    // The drag ends without pushing any route.
    EXPECT_TRUE(h.router->pushes().empty());

    // A plain click on the same tile still opens it.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(h.router->pushes().size(), 1u);
}

// In the app's fonts a name of one line makes a shorter tile than one of
// two; every tile still starts at the top of the row and ends at its bottom,
// the first (the rightmost, right to left) as the others.
TEST_F(HomeStripSectionsTest, UniversityTilesLineUpWhateverTheirNames)
{
    // The app's fonts make one-line and two-line names give different tile heights.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    json universities = json::array();
    for (const char *name : {"Cairo", "Ain Shams University", "Alexandria University"})
        universities.push_back({{"id", universities.size() + 1},
                                {"name", name},
                                {"image", "https://cdn.example/u.png"},
                                {"courses_count", 3}});
    answer(3, universities);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        // A fresh view for each direction; its name hides the outer json of the same name.
        const auto universities = shown({3, HomeLayoutType::universities, "Universities"});
        universities->setLayoutDirection(direction);
        // Processing events lets the layout run again after the direction change.
        QCoreApplication::processEvents();
        const QList<QWidget *> tiles = universities->strip()->items();
        ASSERT_EQ(tiles.size(), 3);
        // The fault this guards against: the tiles differ in what they ask for.
        EXPECT_LT(tiles[0]->heightForWidth(tiles[0]->width()), tiles[1]->heightForWidth(tiles[1]->width()));
        for (QWidget *tile : tiles) {
            EXPECT_EQ(tile->y(), 0) << tile->objectName().toStdString();
            EXPECT_EQ(tile->height(), universities->strip()->row()->height());
        }
        // Right to left, the first tile sits to the right of the second.
        EXPECT_EQ(tiles[0]->x() > tiles[1]->x(), direction == Qt::RightToLeft);
    }
}

// A failing strip shows its own error in place of the whole strip; its retry
// asks again for that section alone.
TEST_F(HomeStripSectionsTest, AFailingStripShowsItsErrorAndRetriesAlone)
{
    // The first answer has a category without a name and ends in the unknown failure checked
    // below; the retry then gets a valid "Law" category.
    server.replyQueue("GET", "/api/v1/home/section-data/2",
                      {Reply::json(R"({"data":[{"id":1,"image":"x.svg"}]})"),
                       Reply::json(json{{"data", json::array({categoryJson(1, "Law")})}}.dump())});
    answer(4, json::array({course_test::courseJson("a")}));
    const auto categories = shown({2, HomeLayoutType::categories, "Categories"});
    const auto courses = shown({4, HomeLayoutType::allCourses, "All"});
    ASSERT_EQ(categories->stateView()->currentView(), AsyncView::Error);
    // While the error shows, the section has no strip at all.
    EXPECT_EQ(categories->strip(), nullptr);
    auto *error = categories->findChild<AppErrorWidget *>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), Failures::unknown().message);
    EXPECT_NE(courses->strip(), nullptr);

    // Clearing the log means the count below covers only the retry.
    server.clearRequests();
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return categories->strip() != nullptr; }));
    // The retry asks once, and only for section 2.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/home/section-data/2");
    EXPECT_EQ(categories->strip()->items().size(), 1);
}

TEST(HomeCourseItemTest, ShowsItsPriceAndRating)
{
    Server server;
    api_test::Harness h{server};
    AppLocalizations::load(QStringLiteral("en"));
    struct Row {
        const char *name;
        json changes;
        QString price, former, rating;
        double stars;
    };
    // Each row's changes apply to the base course, whose defaults give EGP 300, EGP 400 and 120
    // enrollments. "Free" wins over a price, a former price shows only when it is above the price,
    // and a rating of 7 reads "7.0" but caps the stars at 5. A missing rating reads "0.0" with no
    // stars.
    const Row rows[] = {
        {"free with a price", {{"is_free", true}, {"price", 50}, {"instead_of_price", 80}}, "Free", "", "4.5", 4.5},
        {"former price above", {{"price", 100}, {"instead_of_price", 150}}, "EGP 100", "EGP 150", "4.5", 4.5},
        {"former price equal", {{"price", 100}, {"instead_of_price", 100}}, "EGP 100", "", "4.5", 4.5},
        {"former price below", {{"price", 100}, {"instead_of_price", 80}}, "EGP 100", "", "4.5", 4.5},
        {"whole rating", {{"rating", 4}}, "EGP 300", "EGP 400", "4.0", 4},
        {"finer rating", {{"rating", 4.25}}, "EGP 300", "EGP 400", "4.25", 4.25},
        {"rating above five", {{"rating", 7}}, "EGP 300", "EGP 400", "7.0", 5},
        {"no rating", {{"rating", nullptr}}, "EGP 300", "EGP 400", "0.0", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        json course = course_test::courseJson();
        for (const auto &[key, value] : row.changes.items()) {
            // A null value removes the key from the course instead of setting it.
            if (value.is_null())
                course.erase(key);
            else
                course[key] = value;
        }
        // An empty callback, since no tap is tested here.
        HomeCourseItem item(h.container, Course::fromJson(course), [] {});
        EXPECT_EQ(item.priceText(), row.price);
        EXPECT_EQ(item.formerPriceText(), row.former);
        EXPECT_EQ(item.ratingText(), row.rating);
        EXPECT_EQ(item.enrollmentsText(), "(120)");
        EXPECT_DOUBLE_EQ(item.shownStars(), row.stars);
    }
}

// The tile follows the language it is shown in, without asking anything.
TEST_F(HomeStripSectionsTest, ATilesPricesFollowALanguageChange)
{
    json course = course_test::courseJson();
    course["price"] = 1250;
    course["instead_of_price"] = 1500;
    answer(4, json::array({course}));
    const auto courses = shown({4, HomeLayoutType::allCourses, "All"});
    auto *tile = qobject_cast<HomeCourseItem *>(courses->strip()->items().at(0));
    ASSERT_NE(tile, nullptr);
    // In English, 1250 is grouped as "1,250" after the currency.
    EXPECT_EQ(tile->priceText(), "EGP 1,250");
    // The count before the locale change shows the change fetches nothing.
    const std::size_t asked = server.requestCount();

    // The locale is set on the section, and the tile below it must follow.
    courses->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(tile->priceText(), PriceFormatter(QStringLiteral("ar")).labelText(1250));
    EXPECT_EQ(tile->formerPriceText(), PriceFormatter(QStringLiteral("ar")).labelText(1500));
    EXPECT_TRUE(tile->priceText().contains(QStringLiteral("ج.م")));
    EXPECT_EQ(server.requestCount(), asked);
}

TEST(UniversityItemTest, CountsItsCourses)
{
    Server server;
    api_test::Harness h{server};
    AppLocalizations::load(QStringLiteral("en"));
    const json withCount = {{"id", 1}, {"name", "U"}, {"image", "https://cdn.example/u.png"}, {"courses_count", 12}};
    const json without = {{"id", 1}, {"name", "U"}, {"image", "https://cdn.example/u.png"}};
    EXPECT_EQ(UniversityItem(h.container, University::fromJson(withCount), {}).coursesText(), "12 courses");
    // A university without courses_count reads "0 courses".
    EXPECT_EQ(UniversityItem(h.container, University::fromJson(without), {}).coursesText(), "0 courses");
}

} // namespace
