#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_buttons.h"
#include "features/home/presentation/home_screen.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;

namespace {

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    static QStringList rowTexts(const HomeScreen &screen) {
        QStringList texts;
        for (QAbstractButton *row : screen.rows())
            texts.append(row->text());
        return texts;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(HomeScreenTest, ListsTheFirstPageByNameAndARowOpensItsDetails) {
    const json page = course_test::pageJson(json::array({course_test::courseJson("data-structures-101", "Data Structures"),
                                                         course_test::courseJson("calculus-1", "Calculus I")}),
                                            1, 2, 2, 4);
    server.reply("GET", "/api/v1/courses", Reply::json(page.dump()));
    HomeScreen screen(h.container);
    screen.resize(390, 780);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.rows().size() == 2; }));
    EXPECT_EQ(rowTexts(screen), (QStringList{"Data Structures", "Calculus I"}));
    EXPECT_EQ(server.lastRequest()->query, "page=1&name");

    QTest::mouseClick(screen.rows().at(1), Qt::LeftButton);
    const auto pushed = h.router->onlyPush();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->first, QStringLiteral("/course_details"));
    EXPECT_EQ(pushed->second, QStringLiteral("calculus-1"));
    EXPECT_EQ(server.requestCount(), 1u);  // page 1 only
}

TEST_F(HomeScreenTest, AFailedPageShowsTheErrorAndRetryLoadsItAgain) {
    server.replyQueue("GET", "/api/v1/courses",
                      {Reply::message("Catalogue is resting.", 503),
                       Reply::json(course_test::pageJson(json::array({course_test::courseJson()})).dump())});
    HomeScreen screen(h.container);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.coursesView()->currentView() == AsyncView::Error; }));
    auto *error = qobject_cast<AppErrorWidget *>(screen.coursesView()->currentWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), QStringLiteral("Catalogue is resting."));
    EXPECT_TRUE(screen.rows().isEmpty());

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen.rows().size() == 1; }));
    EXPECT_EQ(rowTexts(screen), QStringList{QStringLiteral("Intro to C")});
}

TEST_F(HomeScreenTest, ANewLanguageLoadsThePageAgainInIt) {
    server.on("GET", "/api/v1/courses", [](const norvelanta::fixture::Request &request) {
        const bool arabic = request.header("lang") == std::optional<std::string>("ar");
        return Reply::json(course_test::pageJson(json::array({course_test::courseJson(
                                                     "intro-c", arabic ? "مقدمة في لغة سي" : "Intro to C")}))
                               .dump());
    });
    HomeScreen screen(h.container);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.rows().size() == 1; }));
    EXPECT_EQ(rowTexts(screen), QStringList{QStringLiteral("Intro to C")});
    h.language().set(QStringLiteral("ar"));
    ASSERT_TRUE(waitUntil([&] { return rowTexts(screen) == QStringList{QStringLiteral("مقدمة في لغة سي")}; }));
}

} // namespace
