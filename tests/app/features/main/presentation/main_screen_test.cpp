/*
 * Checks the main screen's five tabs through a startup fixture that builds a container and a
 * navigator. open overrides the tab-page provider with makers that count how often each page is
 * built, and swaps the messaging and deep-link services for recorders that append to one shared
 * launch log. Tests tap bottom-bar tabs and check that the screen, its page stack and the bar
 * agree on the selection, that guarded tabs go through sign-in, that session pages are rebuilt for
 * each new session, that launch messages and links are handled once after the first paint, and
 * that the bar follows the reading direction.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/widgets/app_icon.h"
#include "features/main/presentation/main_bottom_nav_bar.h"
#include "features/main/presentation/main_screen.h"
#include "features/main/presentation/main_tab_pages.h"
#include "support/startup_test_support.h"

namespace {

using namespace startup_test;

class RecordingMessages : public FCMService {
public:
    // The log is shared with the fixture so the order in which the message and the link are
    // handled can be read back.
    explicit RecordingMessages(state::Container &c, std::shared_ptr<QStringList> log)
        : FCMService(c, nullptr, nullptr), m_log(std::move(log)) {}
    void handlePendingMessage() override { m_log->append(QStringLiteral("message")); }

private:
    std::shared_ptr<QStringList> m_log;
};

class RecordingLinks : public DeepLinkHandler {
public:
    explicit RecordingLinks(std::shared_ptr<QStringList> log) : DeepLinkHandler(nullptr), m_log(std::move(log)) {}
    void handlePendingLink() override { m_log->append(QStringLiteral("link")); }

private:
    std::shared_ptr<QStringList> m_log;
};

class MainScreenTest : public ::testing::Test, public StartupFixture {
protected:
    // Tab pages that count how often each is made.
    MainTabPages countingPages() {
        MainTabPages pages;
        // The pointers follow the screen's tab order, so index i in the loop below counts the page
        // of tab i.
        MainTabPages::Make *makers[] = {&pages.home, &pages.search, &pages.myCourses, &pages.wishlist, &pages.profile};
        for (int i = 0; i < MainScreen::kTabCount; ++i) {
            *makers[i] = [this, i](state::Container &) -> QWidget * {
                ++made[i];
                return new QWidget;
            };
        }
        return pages;
    }

    void open(bool signedIn) {
        makeContainer(signedIn,
                      {
                          mainTabPagesProvider.overrideWith([this](state::Ref) { return countingPages(); }),
                          fcmServiceProvider.overrideWith([this](state::Ref) -> std::shared_ptr<FCMService> {
                              return std::make_shared<RecordingMessages>(*container, launchLog);
                          }),
                          deepLinkHandlerProvider.overrideWith([this](state::Ref) -> std::shared_ptr<DeepLinkHandler> {
                              return std::make_shared<RecordingLinks>(launchLog);
                          }),
                      });
        openNavigator(QStringLiteral("/main"), {screenRoute<MainScreen>(QStringLiteral("/main"))});
        // The screen is held in a QPointer, so it reads as null if the navigator deletes the page.
        screen = qobject_cast<MainScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
    }

    void tap(int index) { QTest::mouseClick(screen->bottomBar()->tab(index), Qt::LeftButton); }

    // All four must agree: the screen's index, the page stack's, the bar's, and the tab's own
    // selected flag.
    void expectSelected(int index) {
        EXPECT_EQ(screen->currentIndex(), index);
        EXPECT_EQ(screen->pages()->currentIndex(), index);
        EXPECT_EQ(screen->bottomBar()->currentIndex(), index);
        EXPECT_TRUE(screen->bottomBar()->tab(index)->isSelected());
    }

    int made[MainScreen::kTabCount] = {};
    std::shared_ptr<QStringList> launchLog = std::make_shared<QStringList>();
    QPointer<MainScreen> screen;
};

// Signed out, tab 1 opens at once, while tab 3 is guarded and pushes the sign-in route instead.
TEST_F(MainScreenTest, ASignedOutTapOnAGuardedTabAsksForSignInFirst) {
    open(false);
    tap(1);
    expectSelected(1);
    // Declined: the tab that was selected stays.
    tap(3);
    EXPECT_EQ(navigator->currentName(), "/sign_in");
    // A pop with no result stands for declining sign-in: the screen stays on tab 1, and tab 3's
    // page is never built.
    navigator->pop();
    EXPECT_EQ(navigator->currentName(), "/main");
    expectSelected(1);
    EXPECT_EQ(screen->tabPage(3), nullptr);

    // Signed in: the session pages are made and Wishlist is selected.
    tap(3);
    ASSERT_EQ(navigator->currentName(), "/sign_in");
    session().signIn();
    // Popping with true after signing in selects the tab that was asked for; its page sits inside
    // the stack's current widget, and every page is built exactly once.
    navigator->pop(true);
    expectSelected(3);
    EXPECT_NE(screen->tabPage(3), nullptr);
    EXPECT_EQ(screen->pages()->currentWidget()->findChild<QWidget *>(), screen->tabPage(3));
    EXPECT_EQ((std::vector<int>(made, made + 5)), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(MainScreenTest, SwitchingTabsKeepsEveryPageAndNavigatesNowhere) {
    open(true);
    QWidget *before[MainScreen::kTabCount];
    for (int i = 0; i < MainScreen::kTabCount; ++i) {
        before[i] = screen->tabPage(i);
        ASSERT_NE(before[i], nullptr);
    }
    // The order repeats tab 0 and visits every tab, so a rebuild or a pushed route on any switch
    // would show in the counts below.
    for (int index : {4, 1, 2, 0, 3, 0}) {
        tap(index);
        expectSelected(index);
    }
    for (int i = 0; i < MainScreen::kTabCount; ++i) {
        EXPECT_EQ(screen->tabPage(i), before[i]);
        EXPECT_EQ(made[i], 1);
    }
    // One page and the "/main" route mean tab switches never push a route.
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), "/main");
}

TEST_F(MainScreenTest, SigningOutDeletesTheSessionPagesAndKeepsTheTab) {
    open(true);
    tap(4);
    // QPointers let the test see which pages are deleted: tabs 2 to 4 go on sign-out, Home stays,
    // and tab 4 remains selected.
    QPointer<QWidget> sessionPages[] = {screen->tabPage(2), screen->tabPage(3), screen->tabPage(4)};
    QPointer<QWidget> home = screen->tabPage(0);
    session().signOut();
    for (const auto &page : sessionPages)
        EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(home.isNull());
    expectSelected(4);

    // A new session gets new pages.
    session().signIn();
    EXPECT_NE(screen->tabPage(4), nullptr);
    // A new session builds tab 4's page a second time but leaves Home's count at one.
    EXPECT_EQ(made[4], 2);
    EXPECT_EQ(made[0], 1);
}

TEST_F(MainScreenTest, AfterTheFirstPaintTheLaunchMessageThenTheLinkAreHandledOnce) {
    open(false);
    // Nothing is handled before the window is shown and painted.
    EXPECT_TRUE(launchLog->isEmpty());
    navigator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    ASSERT_TRUE(waitUntil([&] { return launchLog->size() >= 2; }));
    // Later repaints, a tap and more events leave the log as it was: the message, then the link,
    // each once.
    screen->repaint();
    tap(1);
    navigator->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(*launchLog, (QStringList{QStringLiteral("message"), QStringLiteral("link")}));
}

TEST_F(MainScreenTest, TheBarShowsItsLabelsInTheReadingDirection) {
    open(false);
    navigator->show();
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QString::fromLatin1(code) == QStringLiteral("ar");
        // Direction and locale are both set on the navigator, which the screen and bar inherit.
        navigator->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        navigator->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        QCoreApplication::processEvents();
        MainBottomNavBar *bar = screen->bottomBar();
        const auto &texts = AppLocalizations::of(QString::fromLatin1(code));
        EXPECT_EQ(bar->tab(0)->label(), texts.mainScreenBottomNavBarExploreLabel());
        EXPECT_EQ(bar->tab(4)->label(), texts.mainScreenBottomNavBarProfileLabel());
        const bool exploreFirst = bar->tab(0)->geometry().x() < bar->tab(4)->geometry().x();
        // Explore is left of Profile only when left to right; in Arabic the tab order is mirrored.
        EXPECT_EQ(exploreFirst, !arabic);
    }
    // Selected: the big tinted icon; the unselected Explore keeps its colours.
    EXPECT_EQ(screen->bottomBar()->tab(0)->shownIcon()->boxSize(), QSizeF(32, 32));
    tap(1);
    EXPECT_EQ(screen->bottomBar()->tab(0)->shownIcon()->boxSize(), QSizeF(24, 24));
    EXPECT_FALSE(screen->bottomBar()->tab(0)->shownIcon()->color().has_value());
    EXPECT_EQ(screen->bottomBar()->tab(2)->shownIcon()->color(), QColor::fromRgba(0xFF767575));
}

} // namespace
