/*
 * Drives logout from the profile tab through the real widgets and checks where the navigator, the
 * session and the snack bar end up. The fixture signs in with the token "first", opens the main
 * screen, switches to tab 4 and keeps guarded pointers to both screens. confirmLogout then clicks
 * the seventh menu row and the dialog's confirm button. Each test sets the logout reply first:
 * stalled, 401, unreachable server, or stalled while a newer session starts.
 */
#include <QPointer>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/api/failure.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/widgets/app_buttons.h"
#include "features/main/presentation/main_screen.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/profile/presentation/profile_menu_option_item.h"
#include "features/profile/presentation/profile_screen.h"
#include "profile_tab_test_support.h"

namespace {

using namespace profile_test;

// Logout from the profile tab, with the real main screen around it: it
// deletes the tab the moment the session ends, which may be before or after
// the logout's own reaction.
class LogoutTest : public ProfileTabFixture {
protected:
    // The container must exist before session() is used, and the session must be started before
    // the window opens, so the main screen opens signed in.
    void open(const std::string &baseUrl) {
        makeContainer(baseUrl);
        session().startSession(signedIn(QStringLiteral("first")));
        openWindow(QStringLiteral("/main"), {screenRoute<MainScreen>(QStringLiteral("/main"))});
        main = qobject_cast<MainScreen *>(navigator->currentPage());
        ASSERT_NE(main, nullptr);
        main->tapTab(4);
        tab = qobject_cast<ProfileScreen *>(main->tabPage(4));
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->isVisible());
    }

    void confirmLogout() {
        // Row 6 is the row these tests expect to open the ConfirmationDialog; the dialog is then
        // found as a child of the navigator.
        QTest::mouseClick(tab->menuRows().at(6), Qt::LeftButton, {}, QPoint(100, 10));
        auto *dialog = navigator->findChild<ConfirmationDialog *>();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }

    // Tests that can't wait for a route change wait for this to turn false, which tells them the
    // logout's own reaction has finished.
    bool logoutRunning() { return container->read(sessionNotifierProvider).logoutState.isLoading(); }

    // The logout dialog gone, the loading dialog above the main screen.
    void expectLoadingDialog() {
        settle();
        EXPECT_EQ(navigator->findChild<ConfirmationDialog *>(), nullptr);
        EXPECT_EQ(navigator->pageCount(), 2);
        EXPECT_EQ(navigator->pageAt(0), main.data());
        // An empty name tells the unnamed loading dialog on top apart from the "/main" page below
        // it.
        EXPECT_TRUE(navigator->currentName().isEmpty());
    }

    // QPointer turns null when the screen is deleted, so the tests can check whether the main
    // screen removed the tab.
    QPointer<MainScreen> main;
    QPointer<ProfileScreen> tab;
};

TEST_F(LogoutTest, SuccessLeavesSignInAloneAndSignedOut) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    // A stalled reply holds the request open, so the loading state can be checked before
    // releaseStalled lets it finish.
    server.reply("POST", kLogout, fixture::Reply::stalled(R"({"message":"Logged out"})"));
    open(server.baseUrl());
    confirmLogout();
    ASSERT_TRUE(waitForPath(server, kLogout));
    expectLoadingDialog();
    for (const fixture::Request &request : server.requests())
        if (request.path == kLogout) {
            // The logout must carry the token of the session that asked for it.
            EXPECT_EQ(request.header("Authorization").value_or(""), "Bearer first");
        }

    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() == QStringLiteral("/sign_in"); }));
    settle();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_FALSE(isSignedIn());
    // Once the session ends, signing in replaces the main screen, and the tab goes with it.
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(tab.isNull());
    EXPECT_EQ(shownSnackBar(), nullptr);
}

// A session the server no longer knows (a 401 to the logout) ends as the
// learner asked, with no "not authorised" bar over the sign-in form.
TEST_F(LogoutTest, ASessionTheServerNoLongerKnowsEndsQuietly) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    server.reply("POST", kLogout, fixture::Reply::json(R"({"message":"Unauthenticated."})", 401));
    open(server.baseUrl());
    confirmLogout();
    // With a 401 the route may change before the reaction ends, so this waits for both.
    ASSERT_TRUE(waitUntil([&] { return !logoutRunning() && navigator->currentName() == QStringLiteral("/sign_in"); }));
    settle();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_FALSE(isSignedIn());
    EXPECT_FALSE(container->read(sessionNotifierProvider).logoutState.hasError());
    EXPECT_EQ(shownSnackBar(), nullptr);
}

TEST_F(LogoutTest, OfflineShowsTheFailureAndKeepsTheSession) {
    std::string closed;
    {
        // The server is destroyed when the block ends, so its base URL is no longer served and the
        // request fails as Failures::noInternetConnection.
        fixture::Server gone;
        closed = gone.baseUrl();
    }
    open(closed);
    confirmLogout();
    ASSERT_TRUE(waitUntil([&] { return !logoutRunning(); }));
    settle();
    SnackBarContent *bar = shownSnackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), Failures::noInternetConnection().message);
    EXPECT_EQ(bar->background(), AppTheme::colors().error());
    EXPECT_TRUE(isSignedIn());
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/main"));
    EXPECT_EQ(main->tabPage(4), tab.data());
    EXPECT_FALSE(tab.isNull());
}

TEST_F(LogoutTest, LateLogoutLeavesANewerSessionAndItsTab) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    server.reply("POST", kLogout, fixture::Reply::stalled("{}"));
    open(server.baseUrl());
    confirmLogout();
    ASSERT_TRUE(waitForPath(server, kLogout));
    expectLoadingDialog();
    // The newer session starts while the first logout is still stalled.
    session().startSession(signedIn(QStringLiteral("second")));

    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return !logoutRunning(); }));
    settle();
    // The late success must not end the "second" session. The loading dialog is gone and the same
    // tab is still shown.
    ASSERT_TRUE(isSignedIn());
    EXPECT_EQ(container->read(sessionNotifierProvider).authData->token, QStringLiteral("second"));
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/main"));
    EXPECT_FALSE(tab.isNull());
    EXPECT_EQ(main->tabPage(4), tab.data());
    EXPECT_EQ(shownSnackBar(), nullptr);
}

// The tab alone on the navigator, nobody deleting it: the same outcome.
TEST_F(LogoutTest, SuccessWithTheTabAsItsOwnPage) {
    server.reply("POST", kLogout, fixture::Reply::json("{}"));
    makeContainer(server.baseUrl());
    session().startSession(signedIn(QStringLiteral("first")));
    // Here no main screen owns the tab, so only the logout reaction moves the navigator to
    // "/sign_in".
    openWindow(QStringLiteral("/profile"), {screenRoute<ProfileScreen>(QStringLiteral("/profile"))});
    tab = qobject_cast<ProfileScreen *>(navigator->currentPage());
    ASSERT_NE(tab, nullptr);
    confirmLogout();
    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() == QStringLiteral("/sign_in"); }));
    settle();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_FALSE(isSignedIn());
}

} // namespace
