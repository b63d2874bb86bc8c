#include <gtest/gtest.h>

#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/widgets/home_banner_sections.h"
#include "features/home/presentation/widgets/home_strip.h"
#include "features/home/presentation/widgets/home_strip_sections.h"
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

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    Server server;
    api_test::Harness h{server};
};

// One view per section, in the server's order, each loading its own
// content; a malformed section shows its own error and spares the rest.
TEST_F(HomeScreenTest, ShowsEachSectionInOrderAndABadOneAlone)
{
    server.reply("GET", "/api/v1/home/sections",
                 Reply::json(R"({"data":[{"id":4,"type":"courses_popular","name":"Popular"},
                                         {"id":1,"type":"banners","name":"Offers"},
                                         {"id":2,"type":"categories","name":"Categories"},
                                         {"id":3,"type":"universities","name":"Universities"},
                                         {"id":8,"type":"single_banner","name":"Wide"}]})"));
    server.reply("GET", "/api/v1/home/section-data/4",
                 Reply::json(json{{"data", json::array({course_test::courseJson("a")})}}.dump()));
    server.reply("GET", "/api/v1/home/section-data/1", Reply::json(R"({"data":[{"image":"https://cdn.example/b.png"}]})"));
    server.reply("GET", "/api/v1/home/section-data/2", Reply::json(R"({"data":[{"id":1,"name":5,"image":"x.svg"}]})"));
    server.reply("GET", "/api/v1/home/section-data/3", Reply::json(R"({"data":[]})"));
    server.reply("GET", "/api/v1/home/section-data/8", Reply::json(R"({"data":{"image":"https://cdn.example/w.png"}})"));

    HomeScreen screen(h.container);
    screen.resize(420, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionViews().size() == 5; }));
    const QList<QWidget *> views = screen.sectionViews();
    std::vector<std::string> kinds;
    for (QWidget *view : views)
        kinds.push_back(view->metaObject()->className());
    EXPECT_EQ(kinds, (std::vector<std::string>{"HomeCourseCategorySection", "HomeMultiBannerSection",
                                               "CourseCategoriesSection", "HomeUniversitiesSection",
                                               "HomeSingleBannerSection"}));
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *view : views)
            if (static_cast<HomeSectionBase *>(view)->stateView()->currentView() == AsyncView::Loading)
                return false;
        return true;
    }));
    EXPECT_EQ(static_cast<HomeSectionBase *>(views[2])->stateView()->currentView(), AsyncView::Error);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(static_cast<HomeSectionBase *>(views[i])->stateView()->currentView(), AsyncView::Data) << i;
    EXPECT_EQ(static_cast<HomeStripSection *>(views[0])->strip()->items().size(), 2);
}

TEST_F(HomeScreenTest, AFailingListFillsTheTabAndItsRetryAsksAgain)
{
    server.replyQueue("GET", "/api/v1/home/sections",
                      {Reply::json(R"({"data":[{"id":1,"type":"stories","name":"A"}]})"), Reply::json(R"({"data":[]})")});
    HomeScreen screen(h.container);
    screen.resize(420, 700);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionsView()->currentView() == AsyncView::Error; }));
    auto *error = screen.findChild<AppErrorWidget *>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), Failures::unknown().message);
    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionsView()->currentView() == AsyncView::Data; }));
    EXPECT_TRUE(screen.sectionViews().isEmpty());
    EXPECT_EQ(server.requestCount(), 2u);
}

} // namespace
