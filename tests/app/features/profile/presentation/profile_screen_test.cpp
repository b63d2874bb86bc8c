/*
 * Tests the Profile tab through ProfileTabFixture: each test sets a site-settings answer on the
 * loopback server, then open() builds the container, starts a signed-in session and shows /profile
 * in a window whose other routes are labels. menuRows() is read by index: 0 manage profile, 1
 * change password, 2 language, 3 about us, 4 downloads, 5 delete account, 6 logout. A contact row
 * is added only while site settings are loaded. The tests cover that row, the user card and
 * instructor banner following the session, row routing, the logout dialog, the language switch,
 * the chat link, keyboard order and a fade at the fold.
 */
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/routes/keyboard_focus.h"
#include "core/services/url_launcher_service.h"
#include "core/widgets/app_buttons.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/localization/presentation/language_drop_down_button.h"
#include "features/profile/presentation/external_platform_info_banner.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/profile/presentation/profile_menu_option_item.h"
#include "features/profile/presentation/profile_screen.h"
#include "features/profile/presentation/profile_user_card.h"
#include "features/localization/presentation/localization_notifier.h"
#include "profile_tab_test_support.h"
#include "support/focus_walk.h"
#include "support/url_recorder.h"

namespace {

using namespace profile_test;

class ProfileScreenTest : public ProfileTabFixture {
protected:
    // makeContainer must come first, since session() and the navigator both read the container;
    // the session starts before the window so the screen is built signed in.
    void open(AuthData authData = signedIn(QStringLiteral("t1"))) {
        makeContainer(server.baseUrl());
        session().startSession(std::move(authData));
        openWindow(QStringLiteral("/profile"), {screenRoute<ProfileScreen>(QStringLiteral("/profile"))});
        screen = qobject_cast<ProfileScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
    }

    // isVisibleTo(screen) asks whether the screen would show the row whatever the window's state,
    // so hidden rows are left out of the count.
    QStringList rowLabels() const {
        QStringList labels;
        for (ProfileMenuOptionItem *row : screen->menuRows())
            if (row->isVisibleTo(screen)) labels << row->label();
        return labels;
    }

    ProfileScreen *screen = nullptr;
};

TEST_F(ProfileScreenTest, ContactRowOnlyWhileSiteSettingsAreLoaded) {
    // A stalled reply holds its answer until releaseStalled, so the global config stays loading
    // for the first checks.
    server.reply("GET", kSiteSettings, fixture::Reply::stalled(siteSettingsBody()));
    open();
    // Waiting for the request to arrive makes sure the loading state, not the initial one, is the
    // state being checked.
    ASSERT_TRUE(waitForPath(server, kSiteSettings));
    // Loading: the menu ends with "Logout".
    EXPECT_EQ(rowLabels().size(), 7);
    EXPECT_EQ(rowLabels().last(), QStringLiteral("Logout"));
    EXPECT_EQ(screen->contactRow(), nullptr);

    // Once released, the loaded settings add the contact row after Logout.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return screen->contactRow() != nullptr; }));
    EXPECT_EQ(rowLabels().last(), QStringLiteral("Contact Us"));
    EXPECT_TRUE(screen->contactRow()->isVisibleTo(screen));

    // A failed reload takes it away again, without a message.
    server.reply("GET", kSiteSettings, fixture::Reply::json(R"({"message":"down"})", 500));
    // Invalidating makes the provider load again, this time into the 500 answer set just above.
    container->invalidate(globalConfigNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return container->read(globalConfigNotifierProvider).hasError(); }));
    EXPECT_EQ(screen->contactRow(), nullptr);
    EXPECT_EQ(rowLabels().last(), QStringLiteral("Logout"));
    EXPECT_EQ(shownSnackBar(), nullptr);
}

TEST_F(ProfileScreenTest, CardAndBannerFollowTheSession) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    // One session per row; the banner shows only for an instructor with a non-empty code.
    struct Row {
        const char *name;
        AuthData authData;
        bool banner;
    };
    // signedIn builds instructor info only when the code is not null, so the empty code in the
    // second row gives an instructor whose code is empty, and still no banner.
    const std::vector<Row> rows = {
        {"no instructor", signedIn(QStringLiteral("a")), false},
        {"instructor without a code", signedIn(QStringLiteral("b"), QStringLiteral("")), false},
        {"signed in with a platform code", signedIn(QStringLiteral("c"), QStringLiteral("HZN-1")), true},
    };
    open();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // startSession replaces the running session; the screen must follow without being opened
        // again.
        session().startSession(row.authData);
        EXPECT_EQ(screen->banner()->isVisibleTo(screen), row.banner);
        if (row.banner) {
            EXPECT_TRUE(screen->banner()->text().contains(QStringLiteral("Horizon Academy")));
        }
        EXPECT_TRUE(screen->userCard()->isVisibleTo(screen));
        EXPECT_EQ(screen->userCard()->name(), QStringLiteral("Mona Adel"));
        EXPECT_EQ(screen->userCard()->email(), QStringLiteral("mona@example.com"));
    }
    // The instructor's name is text, never markup.
    AuthData marked = signedIn(QStringLiteral("d"), QStringLiteral("HZN-2"));
    marked.user.instructorInfo->name = QStringLiteral("<b>Bold</b> & Co");
    session().startSession(marked);
    // The label holds the name HTML-escaped, so rich text shows the angle brackets and ampersand
    // literally, while banner->text() gives the plain name back.
    auto *message = screen->banner()->findChild<QLabel *>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; &amp; Co")));
    EXPECT_TRUE(screen->banner()->text().contains(QStringLiteral("<b>Bold</b> & Co")));

    // A profile edit reaches the card at once; the end of the session hides it.
    AuthData edited = signedIn(QStringLiteral("c"), QStringLiteral("HZN-1"));
    edited.user.name = QStringLiteral("Mona A.");
    // Same token and code as the third row, only the name differs, so the card must react to a
    // change of user alone.
    session().startSession(edited);
    EXPECT_EQ(screen->userCard()->name(), QStringLiteral("Mona A."));
    (void)session().clearSessionData();
    EXPECT_FALSE(screen->userCard()->isVisibleTo(screen));
    EXPECT_FALSE(screen->banner()->isVisibleTo(screen));
}

TEST_F(ProfileScreenTest, RowsOpenTheirRoutes) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    open();
    // Rows 2 (language) and 6 (logout) are left out: neither pushes a route.
    const std::vector<std::pair<int, QString>> rows = {
        {0, QStringLiteral("/manage_profile")}, {1, QStringLiteral("/change_password")},
        {3, QStringLiteral("/about_us")},       {4, QStringLiteral("/downloads")},
        {5, QStringLiteral("/delete_account")},
    };
    for (const auto &[index, route] : rows) {
        SCOPED_TRACE(route.toStdString());
        // Clicked at x 200, inside the row, which must push its route.
        QTest::mouseClick(screen->menuRows().at(index), Qt::LeftButton, {}, QPoint(200, 10));
        EXPECT_EQ(navigator->currentName(), route);
        // Popped and settled so that /profile is current again before the next row.
        navigator->pop();
        settle();
    }
    // The language row itself is no button; only its drop-down is.
    ProfileMenuOptionItem *language = screen->menuRows().at(2);
    EXPECT_EQ(language->trailing(), screen->languageButton());
    // A click at x 60 lands on the row away from its drop-down: nothing is pushed and only the
    // tab's page remains.
    QTest::mouseClick(language, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/profile"));
}

TEST_F(ProfileScreenTest, DismissingTheLogoutDialogChangesNothing) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    server.reply("POST", kLogout, fixture::Reply::json("{}"));
    open();
    // Three ways to leave the logout dialog, each checked from a fresh opening of it.
    enum class Way { Cancel, Escape, Outside };
    for (Way way : {Way::Cancel, Way::Escape, Way::Outside}) {
        SCOPED_TRACE(int(way));
        QTest::mouseClick(screen->menuRows().at(6), Qt::LeftButton, {}, QPoint(100, 10));
        // The dialog is pushed as a second page, and it is found as a child of the navigator.
        auto *dialog = navigator->findChild<ConfirmationDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(navigator->pageCount(), 2);
        switch (way) {
        case Way::Cancel:
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Way::Outside:
            // A click at (5, 5) on the overlay page falls outside the dialog, on the barrier
            // around it.
            QTest::mouseClick(navigator->currentPage(), Qt::LeftButton, {}, QPoint(5, 5));
            break;
        }
        settle();
        EXPECT_EQ(navigator->pageCount(), 1);
        EXPECT_EQ(navigator->findChild<ConfirmationDialog *>(), nullptr);
    }
    // A logout would have begun at the click: its state turns loading at once.
    QCoreApplication::processEvents();
    EXPECT_FALSE(container->read(sessionNotifierProvider).logoutState.isLoading());
    // No logout request may have reached the server on any of the three ways.
    for (const fixture::Request &request : server.requests())
        EXPECT_NE(request.path, kLogout);
    EXPECT_TRUE(isSignedIn());
}

TEST_F(ProfileScreenTest, ChoosingALanguageStartsAgainFromTheSplash) {
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    open();
    emit screen->languageButton()->activated(1); // Arabic
    // The language change restarts the app at /splash.
    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() == QStringLiteral("/splash"); }));
    // The whole stack is replaced, not a page pushed above the tab.
    EXPECT_EQ(navigator->pageCount(), 1);
    // The localization provider now holds the code of the chosen language.
    EXPECT_EQ(container->read(localizationNotifierProvider), QStringLiteral("ar"));
}

TEST_F(ProfileScreenTest, ContactUsOpensAChatWithTheSiteSettingsPhone) {
    // Not the demo's own number: the row must take the one that was loaded.
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    // urls.opened lists the URLs that were opened while the recorder lives, so no real browser or
    // app is started.
    norvelanta::test::UrlRecorder urls;
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->contactRow() != nullptr; }));
    QTest::mouseClick(screen->contactRow(), Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(waitUntil([&] { return !urls.opened.isEmpty(); }));
    // The phone that siteSettingsBody puts in the loaded settings.
    const QString phone = QStringLiteral("+201234567890");
    ASSERT_EQ(urls.opened.size(), 1);
    // The chat app's link when the desktop has a handler for it, else the web page.
    EXPECT_TRUE(urls.opened.first() == QUrl(UrlLauncherService::whatsAppWebLink(phone)) ||
                urls.opened.first() == QUrl(UrlLauncherService::whatsAppAppLink(phone)))
        << urls.opened.first().toString().toStdString();
}

// The menu from the keyboard, in both languages: Tab and Shift+Tab reach
// every row that acts, in reading order, with the focus mark on it; Enter
// and Space open a row as a click does.
TEST_F(ProfileScreenTest, TabReachesEveryRowInReadingOrderAndEnterOrSpaceOpensIt) {
    using namespace norvelanta::test;
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    // Each pass runs in one language with its layout direction.
    for (const auto &[code, direction] : {std::pair{"en", Qt::LeftToRight}, std::pair{"ar", Qt::RightToLeft}}) {
        SCOPED_TRACE(code);
        // The navigator is a child of the window and also held by its own pointer, so it is reset
        // first; the window would otherwise delete it too.
        navigator.reset();
        window.reset();
        // Texts are loaded before open() so the screen is built in this language.
        AppLocalizations::load(QString::fromLatin1(code));
        open();
        window->setLayoutDirection(direction);
        window->activateWindow();
        // Keyboard focus and Tab only work in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(waitUntil([&] { return screen->contactRow() != nullptr; }));
        QCoreApplication::processEvents();
        // The walk starts from the screen itself, so the first Tab goes to its first focusable
        // child.
        screen->setFocus(Qt::OtherFocusReason);

        const QList<QWidget *> walk = tabWalk(true);
        const QList<ProfileMenuOptionItem *> rows = screen->menuRows();
        for (int i = 0; i < rows.size(); ++i) {
            // The language row is no button: its drop-down is.
            if (i == 2 || !rows[i]->isVisibleTo(screen)) continue;
            EXPECT_TRUE(walk.contains(rows[i])) << rows[i]->label().toStdString();
        }
        EXPECT_FALSE(walk.contains(rows[2]));
        EXPECT_TRUE(walk.contains(screen->languageButton()));
        // The page is scrolled back to its top before positions are compared; an empty fault text
        // means the walk follows reading order.
        unscroll(screen);
        EXPECT_EQ(readingOrderFault(fromTopStart(walk, screen), screen).toStdString(), "");
        // The Shift+Tab walk, reversed, must visit the same widgets as the forward walk from the
        // same start.
        QList<QWidget *> back = tabWalk(false);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(fromTopStart(back, screen), fromTopStart(walk, screen));

        for (const auto &[index, key, route] :
             {std::tuple{0, Qt::Key_Return, QStringLiteral("/manage_profile")},
              std::tuple{3, Qt::Key_Space, QStringLiteral("/about_us")}}) {
            SCOPED_TRACE(route.toStdString());
            // Tab is pressed until the row has focus, at most once per widget of the walk, so a
            // row that Tab never reaches fails at the check below instead of looping.
            for (int step = 0; step < walk.size() && QApplication::focusWidget() != rows[index]; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), rows[index]);
            // KeyboardFocus draws the focus mark, which must sit on the focused row.
            auto *focus = navigator->findChild<KeyboardFocus *>();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->markedWidget(), rows[index]);
            // Return opens row 0 and Space opens row 3, each as a click would.
            QTest::keyClick(rows[index], key);
            EXPECT_EQ(navigator->currentName(), route);
            navigator->pop();
            settle();
        }
    }
    // English again, so later tests start in the fixture's language.
    AppLocalizations::load(QStringLiteral("en"));
}

// In a window too short for the whole menu (Arabic at 1280 by 720 puts
// Logout and Contact Us below the fold) the page's foot fades while more of
// it lies below, and the fade goes once the end is in view.
TEST_F(ProfileScreenTest, AFadeAtTheFoldShowsWhileMoreOfThePageLiesBelow) {
    // The app's theme, whose style sheet makes scroll areas transparent.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    // The same settings answer for both passes; each open() builds a new container that loads it
    // again.
    server.reply("GET", kSiteSettings, fixture::Reply::json(siteSettingsBody()));
    for (const auto &[code, direction] : {std::pair{"en", Qt::LeftToRight}, std::pair{"ar", Qt::RightToLeft}}) {
        SCOPED_TRACE(code);
        navigator.reset();
        window.reset();
        AppLocalizations::load(QString::fromLatin1(code));
        open();
        window->setLayoutDirection(direction);
        ASSERT_TRUE(waitUntil([&] { return screen->contactRow() != nullptr; }));
        QScrollArea *scroll = screen->scrollArea();
        ASSERT_NE(scroll, nullptr);
        // The fade is looked up under the scroll area by its object name.
        const auto fade = [&] { return scroll->findChild<QWidget *>(QStringLiteral("foldFade")); };

        // Tall enough for all of it: no fade.
        window->resize(1280, 2000);
        // The navigator is sized by hand, as in openWindow, so it follows the window's new size.
        navigator->resize(window->size());
        QCoreApplication::processEvents();
        // A scroll bar maximum of 0 means the whole menu fits and nothing lies below.
        ASSERT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        ASSERT_NE(fade(), nullptr);
        EXPECT_FALSE(fade()->isVisible());

        // Short: the last rows are below the fold, the fade over the view's
        // foot, clear of the scroll bar.
        window->resize(1280, 420);
        // At 420 pixels high the last rows no longer fit.
        navigator->resize(window->size());
        QCoreApplication::processEvents();
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
        const QRect view = scroll->viewport()->geometry();
        // The contact row's top, mapped into the viewport, lies beyond the viewport's height:
        // below the fold.
        ASSERT_GT(screen->contactRow()->mapTo(scroll->viewport(), QPoint(0, 0)).y(), view.height());
        EXPECT_TRUE(fade()->isVisible());
        // Bottom, left edge and width match the viewport, so the fade covers the view's foot and
        // not the scroll bar beside it.
        EXPECT_EQ(fade()->geometry().bottom(), view.bottom());
        EXPECT_EQ(fade()->geometry().left(), view.left());
        EXPECT_EQ(fade()->width(), view.width());
        // It fades: clear at its top, the page's colour at its foot.
        QImage drawn(fade()->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        fade()->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        // The top middle pixel is almost transparent (alpha under 40); the bottom one is the
        // theme's white.
        EXPECT_LT(qAlpha(drawn.pixel(drawn.width() / 2, 0)), 40);
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() - 1)).rgb(), AppTheme::colors().white().rgb());

        // Scrolled to the end: gone; back up a little: there again.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // At the scroll bar's maximum nothing lies below, so the fade hides.
        EXPECT_FALSE(fade()->isVisible());
        // Ten pixels short of the end, some of the page lies below again.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() - 10);
        EXPECT_TRUE(fade()->isVisible());
    }
    // English again for the tests that follow.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
