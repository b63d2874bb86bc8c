/*
 * Tests HomeScreen against the fixture server: section views built in the server's order, the
 * list's error and retry, the greeting and its bell, what a session change or refresh reloads, and
 * the carousel's height. The fixture's helpers serve a three-section home, count requests per
 * path, and tell when every section view has left loading. Several checks paint the greeting and
 * measure where its text lands, in both layout directions. Those tests set the application-wide
 * direction and set it back to left to right once the paint is taken.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "core/api/pagination/widgets/refresh_trigger.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/banner_carousel.h"
#include "core/widgets/circle_avatar.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/widgets/home_banner_sections.h"
#include "features/home/presentation/widgets/home_greeting_section.h"
#include "features/home/presentation/widgets/home_loading_widgets.h"
#include "features/home/presentation/widgets/home_strip.h"
#include "features/home/presentation/widgets/home_strip_sections.h"
#include "generated/l10n/app_localizations.h"
#include "support/text_ink.h"
#include "support/text_recorder.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// The right-most column within `area` drawn darker than the page.
int rightmostInk(const QImage &shot, const QRect &area)
{
    // Scans columns from right to left and returns the first column holding any pixel with a gray
    // value below 160; with no such pixel the result is -1.
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < 160)
                return x;
    return -1;
}

constexpr const char *kSections = "/api/v1/home/sections";

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    // A list of a course strip, a carousel and the universities, each with
    // content.
    void serveThreeSections()
    {
        server.reply("GET", kSections,
                     Reply::json(R"({"data":[{"id":4,"type":"courses_popular","name":"Popular"},
                                             {"id":1,"type":"banners","name":"Offers"},
                                             {"id":3,"type":"universities","name":"Universities"}]})"));
        server.reply("GET", "/api/v1/home/section-data/4",
                     Reply::json(json{{"data", json::array({course_test::courseJson("a")})}}.dump()));
        server.reply("GET", "/api/v1/home/section-data/1",
                     Reply::json(R"({"data":[{"image":"https://cdn.example/b.png"}]})"));
        server.reply("GET", "/api/v1/home/section-data/3",
                     Reply::json(R"({"data":[{"id":9,"name":"Cairo","image":"https://u/9.png","courses_count":2}]})"));
    }

    // Counts every request whose path matches, whatever its method.
    std::size_t requestsTo(const std::string &path) const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }

    // Only HomeSectionBase views are checked, so other widgets never hold the wait; an empty list
    // counts as unsettled, so a wait cannot pass before the views exist.
    static bool allSettled(const QList<QWidget *> &views)
    {
        for (QWidget *view : views)
            if (auto *section = qobject_cast<HomeSectionBase *>(view);
                section && section->stateView()->currentView() == AsyncView::Loading)
                return false;
        return !views.isEmpty();
    }

    // The class name of each view, so a test can compare the built kinds with the server's types
    // in one expectation.
    static std::vector<std::string> kinds(const QList<QWidget *> &views)
    {
        std::vector<std::string> names;
        for (QWidget *view : views)
            names.push_back(view->metaObject()->className());
        return names;
    }

    // A user named Salma whose instructor info carries another name and a picture, so the greeting
    // can show which source each field comes from.
    static User instructorUser()
    {
        User user;
        user.id = 2;
        user.name = QStringLiteral("Salma");
        InstructorInfo info;
        info.name = QStringLiteral("Karim");
        info.instructorCode = QStringLiteral("PHYS-4821");
        info.image = QStringLiteral("https://cdn.example/karim.png");
        user.instructorInfo = info;
        return user;
    }

    Server server;
    api_test::Harness h{server};
};

// One view per section, in the server's order, each loading its own
// content; a malformed section shows its own error and spares the rest.
TEST_F(HomeScreenTest, ShowsEachSectionInOrderAndABadOneAlone)
{
    server.reply("GET", kSections,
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
    // Before the list arrives, the current view is the loading skeleton, which holds a
    // MultiBannerLoadingWidget.
    EXPECT_NE(screen.sectionsView()->currentWidget()->findChild<MultiBannerLoadingWidget *>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen.sectionViews().size() == 5; }));
    const QList<QWidget *> views = screen.sectionViews();
    // courses_popular becomes HomeCourseCategorySection and categories becomes
    // CourseCategoriesSection; each other type has its own section class.
    EXPECT_EQ(kinds(views), (std::vector<std::string>{"HomeCourseCategorySection", "HomeMultiBannerSection",
                                                      "CourseCategoriesSection", "HomeUniversitiesSection",
                                                      "HomeSingleBannerSection"}));
    ASSERT_TRUE(waitUntil([&] { return allSettled(views); }));
    // The categories section got a numeric name and fails alone, while the empty universities list
    // still counts as data.
    EXPECT_EQ(static_cast<HomeSectionBase *>(views[2])->stateView()->currentView(), AsyncView::Error);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(static_cast<HomeSectionBase *>(views[i])->stateView()->currentView(), AsyncView::Data) << i;
    EXPECT_EQ(static_cast<HomeStripSection *>(views[0])->strip()->items().size(), 2);
}

// An unknown kind fails the whole list under the greeting; the retry keeps
// the error shown until its answer, and an empty list leaves the greeting
// alone.
TEST_F(HomeScreenTest, AFailingListFillsTheTabUnderTheGreetingAndItsRetryAsksAgain)
{
    int asked = 0;
    server.on("GET", kSections, [&asked](const norvelanta::fixture::Request &) {
        // The first answer's unknown type fails the whole list; every later answer is held until
        // it is released and then carries an empty list.
        if (++asked == 1) return Reply::json(R"({"data":[{"id":1,"type":"stories","name":"A"}]})");
        return Reply::stalled(R"({"data":[]})");
    });
    HomeScreen screen(h.container);
    screen.resize(420, 700);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionsView()->currentView() == AsyncView::Error; }));
    EXPECT_TRUE(screen.greeting()->isVisible());
    auto *error = screen.findChild<AppErrorWidget *>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), Failures::unknown().message);

    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    // While the retry's request is held, the error stays on screen instead of the skeleton.
    EXPECT_EQ(screen.sectionsView()->currentView(), AsyncView::Error);
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionsView()->currentView() == AsyncView::Data; }));
    EXPECT_TRUE(screen.sectionViews().isEmpty());
    EXPECT_TRUE(screen.greeting()->isVisible());
    // The first request and the retry, and nothing else.
    EXPECT_EQ(requestsTo(kSections), 2u);
}

// Signed out: the salutation alone, and the bell leads to sign-in first;
// signed in, the name follows and the bell opens the notifications.
TEST_F(HomeScreenTest, TheGreetingNamesTheUserAndItsBellGoesThroughSignIn)
{
    server.reply("GET", kSections, Reply::json(R"({"data":[]})"));
    HomeScreen screen(h.container);
    screen.resize(420, 700);
    screen.show();
    HomeGreetingSection *greeting = screen.greeting();
    // The salutation ends with a tab and no name while signed out.
    EXPECT_EQ(greeting->greeting(), "Hi\t");
    EXPECT_EQ(greeting->motivation(), "Stop Scrolling. Start Learning");
    EXPECT_FALSE(greeting->avatar()->isVisible());

    greeting->bell()->click();
    // Signed out, the bell pushes only the sign-in route.
    EXPECT_EQ(h.router->trail(), QStringList{QStringLiteral("push /sign_in")});

    h.session().signIn(QStringLiteral("tok"));
    // Once signed in, the session user's name follows the tab.
    EXPECT_EQ(greeting->greeting(), "Hi\tAda");
    // The tab shows as one word space: the name follows right after it, on
    // the reading side in either direction.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        screen.setLayoutDirection(direction);
        // As Qt's own Arabic texts set it for the whole application; the
        // window's own painting, not a render, takes that direction up.
        QGuiApplication::setLayoutDirection(direction);
        // Records each painted text run with its position and font, so the gap between "Hi" and
        // the name can be measured.
        TextRecorder recorder(greeting->size());
        greeting->render(&recorder);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        greeting->repaint();
        // The window's own pixels, since the right-to-left check also needs what the window shows
        // and not only the render.
        const QImage shot = screen.screen()->grabWindow(screen.winId()).toImage();
        ASSERT_EQ(shot.size(), screen.size());
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        const TextRecorder::Run *hi = recorder.find(QStringLiteral("Hi"));
        const TextRecorder::Run *name = recorder.find(QStringLiteral("Ada"));
        ASSERT_NE(hi, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(hi->text.trimmed(), "Hi");
        const QFontMetricsF metrics(hi->font);
        // The tab must take the width of one space: left to right, the name starts where "Hi" ends
        // plus that space.
        const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
        if (direction == Qt::LeftToRight) {
            EXPECT_NEAR(name->left, hi->left + metrics.horizontalAdvance(QStringLiteral("Hi")) + gap, 1.5);
        } else {
            const QWidget *line = greeting->findChild<QWidget *>(QStringLiteral("greeting"));
            ASSERT_NE(line, nullptr);
            // Right to left, the right edge of "Hi" must meet the right edge of the greeting line.
            EXPECT_NEAR(hi->right, line->mapTo(greeting, QPoint(line->width(), 0)).x(), 1.5)
                << "the salutation starts at the right";
            const QRect shown(line->mapTo(&screen, QPoint(0, 0)), line->size());
            // The right-most dark column inside the line's on-screen rectangle must lie within 4
            // pixels of its right edge.
            EXPECT_NEAR(rightmostInk(shot, shown), shown.right(), 4.0) << "as the window shows it";
            // The name sits left of "Hi" by the width of "Hi" and one space.
            EXPECT_NEAR(name->right, hi->right - metrics.horizontalAdvance(QStringLiteral("Hi")) - gap, 1.5);
        }
    }
    screen.setLayoutDirection(Qt::LeftToRight);
    greeting->bell()->click();
    EXPECT_EQ(h.router->trail(), (QStringList{"push /sign_in", "push /notifications"}));
}

// In Arabic the salutation and an Arabic name, letters below the line
// included, are painted whole.
TEST_F(HomeScreenTest, TheArabicGreetingIsPaintedWhole)
{
    server.reply("GET", kSections, Reply::json(R"({"data":[]})"));
    // Arabic texts for this test only; English is loaded again at the end so later tests read
    // their English strings.
    AppLocalizations::load(QStringLiteral("ar"));
    User user = instructorUser();
    user.name = QStringLiteral("علي التالي");
    // Without instructor info the greeting shows the user's own Arabic name.
    user.instructorInfo.reset();
    h.session().setStateForTest(SessionState{AuthData{QStringLiteral("tok"), user}});
    HomeScreen screen(h.container);
    screen.setLocale(QLocale(QLocale::Arabic));
    screen.setLayoutDirection(Qt::RightToLeft);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    screen.resize(420, 700);
    screen.show();
    QWidget *line = screen.greeting()->findChild<QWidget *>(QStringLiteral("greeting"));
    ASSERT_NE(line, nullptr);
    text_ink::expectInkWhole(*line, QStringLiteral("التالي"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    AppLocalizations::load(QStringLiteral("en"));
}

// An external platform's session shows its instructor's picture and leaves
// the universities out without asking for them.
TEST_F(HomeScreenTest, AnExternalPlatformsSessionNeverAsksForTheUniversities)
{
    serveThreeSections();
    h.session().setStateForTest(SessionState{AuthData{QStringLiteral("tok"), instructorUser()}});
    HomeScreen screen(h.container);
    screen.resize(420, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionViews().size() == 3; }));
    const QList<QWidget *> views = screen.sectionViews();
    EXPECT_EQ(kinds(views)[0], "HomeCourseCategorySection");
    EXPECT_EQ(kinds(views)[1], "HomeMultiBannerSection");
    // The universities section is replaced by a zero-size placeholder named leftOutSection and no
    // view of its own.
    EXPECT_EQ(views[2]->objectName(), "leftOutSection");
    EXPECT_EQ(views[2]->size(), QSize(0, 0));
    ASSERT_TRUE(waitUntil([&] { return allSettled(views); }));
    // No request is ever made for the universities' content.
    EXPECT_EQ(requestsTo("/api/v1/home/section-data/3"), 0u);

    HomeGreetingSection *greeting = screen.greeting();
    EXPECT_EQ(greeting->greeting(), "Hi\tSalma");
    EXPECT_TRUE(greeting->avatar()->isVisible());
    // The avatar shows the instructor info's picture, while the greeting uses the user's own name.
    EXPECT_EQ(greeting->avatar()->url(), "https://cdn.example/karim.png");
}

// Signing in, switching to an external platform and signing out each load
// the list and every section once more; the same session again loads
// nothing.
TEST_F(HomeScreenTest, EachChangeOfTheSessionLoadsTheListAndEverySectionAgain)
{
    serveThreeSections();
    HomeScreen screen(h.container);
    screen.resize(420, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return allSettled(screen.sectionViews()); }));

    // Request counts for the list, the course strip, the carousel and the universities, in that
    // order.
    const auto loads = [&] {
        return std::vector<std::size_t>{requestsTo(kSections), requestsTo("/api/v1/home/section-data/4"),
                                        requestsTo("/api/v1/home/section-data/1"),
                                        requestsTo("/api/v1/home/section-data/3")};
    };
    EXPECT_EQ(loads(), (std::vector<std::size_t>{1, 1, 1, 1}));

    // Sets the session, expects the skeleton at once, flushes the old views' deferred deletions,
    // and waits until the rebuilt sections settle.
    const auto change = [&](std::optional<AuthData> authData) {
        h.session().setStateForTest(SessionState{std::move(authData)});
        // The skeleton stands in; the old sections go as the event loop would let them.
        EXPECT_EQ(screen.sectionsView()->currentView(), AsyncView::Loading);
        flushDeletes();
        EXPECT_TRUE(waitUntil([&] { return requestsTo(kSections) == loads()[0] && allSettled(screen.sectionViews()); }));
    };
    User ada;
    ada.id = 1;
    ada.name = QStringLiteral("Ada");
    change(AuthData{QStringLiteral("tok"), ada});
    // Signing in reloads the list and all three sections.
    ASSERT_TRUE(waitUntil([&] { return loads() == std::vector<std::size_t>{2, 2, 2, 2}; }));
    change(AuthData{QStringLiteral("tok"), instructorUser()});
    // The instructor session leaves the universities out, so their count stays at 2 while the
    // others reach 3.
    ASSERT_TRUE(waitUntil([&] { return loads() == std::vector<std::size_t>{3, 3, 3, 2}; }));
    change(std::nullopt);
    // Signing out brings the universities back, so every count rises by one.
    ASSERT_TRUE(waitUntil([&] { return loads() == std::vector<std::size_t>{4, 4, 4, 3}; }));

    // The same value again is no change.
    h.session().setStateForTest(SessionState{});
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(loads(), (std::vector<std::size_t>{4, 4, 4, 3}));
}

// F5 and the wheel past the top reload as a session change does: the ring
// ends at once and the skeleton stays until the list is here. Hiding and
// showing the tab again sends nothing.
TEST_F(HomeScreenTest, ARefreshBringsTheSkeletonBackUntilTheListArrives)
{
    server.reply("GET", kSections, Reply::json(R"({"data":[{"id":1,"type":"banners","name":"Offers"}]})"));
    server.reply("GET", "/api/v1/home/section-data/1", Reply::json(R"({"data":[{"image":"https://cdn.example/b.png"}]})"));
    HomeScreen screen(h.container);
    screen.resize(420, 700);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return allSettled(screen.sectionViews()); }));

    screen.hide();
    screen.show();
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The list and the one banner section, with nothing added by hiding and showing.
    EXPECT_EQ(server.requestCount(), 2u);

    // The window must be active before a key press can reach its focus widget.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    // F5 counts where the keyboard is in the tab: a click on the greeting puts it there.
    QTest::mouseClick(screen.greeting(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(screen.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &screen);
    const std::vector<std::pair<const char *, std::function<void()>>> triggers = {
        {"F5", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }},
        {"wheel up at the top",
         [&] {
             QWidget *viewport = screen.scrollArea()->viewport();
             // A wheel event of 120 units upward, one notch, sent to the viewport while it is
             // already at the top.
             QWheelEvent up(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &up);
         }},
    };
    for (const auto &[name, trigger] : triggers) {
        SCOPED_TRACE(name);
        const std::size_t before = requestsTo(kSections);
        // The held answer keeps the list in flight, so the skeleton can be seen while the request
        // waits.
        server.reply("GET", kSections, Reply::stalled(R"({"data":[{"id":1,"type":"banners","name":"Offers"}]})"));
        trigger();
        // The refresh ring is not running even before the answer comes.
        EXPECT_FALSE(screen.refreshTrigger()->running());
        EXPECT_EQ(screen.sectionsView()->currentView(), AsyncView::Loading);
        ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
        EXPECT_EQ(screen.sectionsView()->currentView(), AsyncView::Loading);
        flushDeletes();
        server.releaseStalled();
        ASSERT_TRUE(waitUntil([&] { return allSettled(screen.sectionViews()); }));
        // The list and section counts have risen together, so the count taken before the trigger
        // serves for both.
        EXPECT_EQ(requestsTo(kSections), before + 1);
        EXPECT_EQ(requestsTo("/api/v1/home/section-data/1"), before + 1);
    }
}

// The banner carousel takes its share of the window's height: less in a
// short window, as tall as it grows in a tall one, and it follows the window
// when that changes.
TEST_F(HomeScreenTest, TheCarouselsHeightIsInProportionToTheWindow)
{
    serveThreeSections();
    HomeScreen screen(h.container);
    screen.resize(900, 600);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.sectionViews().size() == 3 && allSettled(screen.sectionViews()); }));
    auto *banners = qobject_cast<HomeMultiBannerSection *>(screen.sectionViews()[1]);
    ASSERT_NE(banners, nullptr);
    ASSERT_NE(banners->carousel(), nullptr);
    struct Case {
        QSize window;
        int height;
    };
    // The height is 0.3 of the window's height, kept between 150 and 250: 600 gives 180, 1000
    // gives 300 capped to 250, 720 gives 216, and 400 gives 120 raised to 150.
    for (const Case &c : {Case{{900, 600}, 180}, Case{{1920, 1000}, 250}, Case{{1280, 720}, 216}, Case{{900, 400}, 150}}) {
        SCOPED_TRACE(c.window.height());
        screen.resize(c.window);
        QCoreApplication::processEvents();
        BannerCarousel *carousel = banners->carousel();
        EXPECT_EQ(carousel->height(), c.height);
        // Never more than 0.3 of the window's height, with one pixel for rounding, unless the 150
        // floor is higher.
        EXPECT_LE(carousel->height(), std::max(150.0, c.window.height() * 0.3 + 1));
        // The page in the middle fills it.
        EXPECT_EQ(carousel->pages().front()->height(), c.height);
    }
}

} // namespace
