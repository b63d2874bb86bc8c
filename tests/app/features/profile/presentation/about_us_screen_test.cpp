/*
 * Drives the about-us page through a failed start-up fetch of the site settings, followed by a
 * retry. Each row tears down and rebuilds the container, window and navigator, so the row's
 * failure is the first answer the server gives. The profile tab is opened first and the about-us
 * page is pushed over it. The test can then see that one retry on that page refreshes the app-wide
 * settings that the profile tab reads as well.
 */
#include <QTest>

#include "core/api/http_consumer.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/html_view.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/profile/presentation/about_us_screen.h"
#include "features/profile/presentation/profile_screen.h"
#include "profile_tab_test_support.h"

namespace {

using namespace profile_test;

class AboutUsScreenTest : public ProfileTabFixture {
protected:
};

// Site settings that failed at start (the server's own message, or an
// answer over the body limit, said as such): the page shows the error; its
// retry fetches them for the whole app, so the text shows and the profile tab
// below gets its contact row back.
TEST_F(AboutUsScreenTest, ErrorThenRetryShowsTheRenderedText) {
    // A settings body with nested tags, so the check below can tell rendered text from markup.
    const std::string about = "<h2>Who we are</h2><p>Courses for <em>every</em> student.</p>"
                              "<ul><li>Short lectures</li><li>Quizzes</li></ul>";
    // One failure: its name for the trace, the first reply to the settings request, and the text
    // the error widget must contain.
    struct Row {
        const char *name;
        fixture::Reply failure;
        QString shown;
    };
    // The second row serves one byte more than the default maximum body size of
    // HttpClientSettings, so the client turns it down with its own message instead of the
    // server's.
    const Row rows[] = {
        {"server message", fixture::Reply::json(R"({"message":"Settings are unavailable"})", 500),
         QStringLiteral("Settings are unavailable")},
        {"over the limit", fixture::Reply::generated(std::size_t(HttpClientSettings{}.maxBodyBytes) + 1),
         QStringLiteral("The server's answer was too large")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The navigator and window go before the container, and deferred deletes are flushed, so
        // no screen or notifier from the previous row outlives the container it reads.
        navigator.reset();
        window.reset();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.clearRequests();
        // Two queued answers: the row's failure for the start-up request, then the rendered
        // settings for the retry.
        server.replyQueue("GET", kSiteSettings, {row.failure, fixture::Reply::json(siteSettingsBody(about))});
        makeContainer(server.baseUrl());
        session().startSession(signedIn(QStringLiteral("t")));
        openWindow(QStringLiteral("/profile"), {screenRoute<ProfileScreen>(QStringLiteral("/profile")),
                                                screenRoute<AboutUsScreen>(QStringLiteral("/about_us"))});
        auto *profile = qobject_cast<ProfileScreen *>(navigator->currentPage());
        ASSERT_NE(profile, nullptr);
        // Without settings the profile tab has no contact row, so the test waits for the global
        // config to hold the error.
        ASSERT_TRUE(waitUntil([&] { return container->read(globalConfigNotifierProvider).hasError(); }));
        EXPECT_EQ(profile->contactRow(), nullptr);

        (void)navigator->push(QStringLiteral("/about_us"));
        settle();
        auto *screen = qobject_cast<AboutUsScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->body()->currentView(), AsyncView::Error);
        EXPECT_EQ(screen->htmlView(), nullptr);
        auto *error = qobject_cast<AppErrorWidget *>(screen->body()->currentWidget());
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->message().contains(row.shown)) << error->message().toStdString();
        // The server answered: not the no-connection picture.
        EXPECT_EQ(error->image(), nullptr);
        EXPECT_NE(error->errorPicture(), nullptr);
        ASSERT_NE(error->retryButton(), nullptr);

        // The click shows Loading at once. Data follows after the second request, so the two
        // requests are the start-up fetch and the retry.
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        EXPECT_EQ(screen->body()->currentView(), AsyncView::Loading);
        ASSERT_TRUE(waitUntil([&] { return screen->body()->currentView() == AsyncView::Data; }));
        EXPECT_EQ(server.requestCount(), 2u);
        HtmlView *text = screen->htmlView();
        ASSERT_NE(text, nullptr);
        // The HTML is rendered rather than shown as source: each text appears, and no tag
        // character is left.
        const QString plain = text->toPlainText();
        for (const char *shown : {"Who we are", "every", "Short lectures", "Quizzes"})
            EXPECT_TRUE(plain.contains(QString::fromLatin1(shown))) << shown;
        EXPECT_FALSE(plain.contains(QLatin1Char('<')));
        EXPECT_FALSE(plain.contains(QStringLiteral("em>")));
        // The retry refreshed the config for the whole app, so the profile tab beneath the pushed
        // page now has its contact row.
        EXPECT_NE(profile->contactRow(), nullptr);
    }
}

} // namespace
