// The window names the page shown; a page with no name of its own (a video
// on a page of its own) and an overlay show the name of the page under them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/window_title.h"
#include "features/checkout/models/payment_success_args.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"

namespace {

// Builds a bare page whose only trait is its window title; an empty title stands for a page with
// no name of its own.
AppRoute pageRoute(const QString &name, const QString &title) {
    return {name, name, [title](state::Container &, const RouteRequest &) -> QWidget * {
                auto *page = new QWidget;
                page->setWindowTitle(title);
                return page;
            }};
}

TEST(WindowTitleTest, APageWithoutANameShowsTheNameOfThePageItWasOpenedFrom) {
    AppLocalizations::load(QStringLiteral("en"));
    state::Container container;
    QWidget window;
    auto *navigator = new Navigator(container,
                                    {pageRoute(QStringLiteral("/bottom"), QString()),
                                     pageRoute(QStringLiteral("/course"), QStringLiteral("Calculus I")),
                                     pageRoute(QStringLiteral("/video"), QString()),
                                     pageRoute(QStringLiteral("/lesson"), QStringLiteral("Limits"))},
                                    QStringLiteral("/bottom"), &window);
    // Created after the navigator and parented to the window; from here on the window title comes
    // from the current page. With no named page, the title is the app name alone.
    new WindowTitle(navigator, &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Norvelanta"));
    (void)navigator->push(QStringLiteral("/course"));
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
    (void)navigator->push(QStringLiteral("/video"));
    navigator->finishTransitions();
    // The video page's title is empty, so the title of the page it was pushed over stays.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
    // Named later, it names the window itself.
    navigator->currentPage()->setWindowTitle(QStringLiteral("Derivatives"));
    // No transition or event processing runs between setting the title and this check, so the
    // window title follows the page's own title change at once.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Derivatives – Norvelanta"));
    (void)navigator->push(QStringLiteral("/lesson"));
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits – Norvelanta"));
    navigator->pop();
    navigator->finishTransitions();
    navigator->pop();
    navigator->finishTransitions();
    // After two pops the course page is current again and its name returns.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
}

// The pages of the account and payment flows without a title bar of their
// own name themselves, in either language, however they were reached.
TEST(WindowTitleTest, EveryPageOfTheAccountAndPaymentFlowsNamesItself) {
    // The fixture server and harness provide the container that the app's real routes are built
    // from.
    norvelanta::fixture::Server server;
    api_test::Harness h(server);
    // Runs every page once per language, since the expected names are read from the texts loaded
    // for that language.
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        AppLocalizations::load(QString::fromLatin1(language));
        const AppLocalizations &texts = AppLocalizations::current();
        // pushed chooses push() over go(). argument carries the typed arguments the payment pages
        // take and stays empty for the others.
        const struct {
            const char *route;
            std::any argument;
            bool pushed;
            QString name;
        } pages[] = {
            {"/register", {}, true, texts.createAccountScreenCreateAccountLabel()},
            {"/account_created_successfully", {}, false, texts.createAccountSuccessScreenWindowTitle()},
            {"/password_updated_successfully", {}, false, texts.passwordUpdatedSuccessfullyScreenMessageLabel()},
            {"/payment_success", PaymentSuccessArgs{QStringLiteral("Intro"), QStringLiteral("intro")}, false,
             texts.paymentSuccessScreenAppBarTitle()},
            {"/payment_under_review",
             PaymentUnderReviewArgs{QStringLiteral("m"), QStringLiteral("intro"), std::nullopt, std::nullopt}, false,
             texts.paymentUnderReviewScreenAppBarTitle()},
        };
        // A new window per language, so no title or page from the previous pass carries over.
        QWidget window;
        // As the app sets it: the pages read their texts by their locale.
        window.setLocale(QLocale(QString::fromLatin1(language)));
        // Starts on /sign_in with the app's full route table, so each page is reached the way the
        // flows reach it.
        auto *navigator = new Navigator(h.container, appRoutes(), QStringLiteral("/sign_in"), &window);
        new WindowTitle(navigator, &window);
        window.resize(800, 600);
        navigator->resize(window.size());
        window.show();
        for (const auto &page : pages) {
            SCOPED_TRACE(page.route);
            if (page.pushed) {
                (void)navigator->push(QString::fromLatin1(page.route), page.argument);
            } else {
                navigator->go(QString::fromLatin1(page.route), page.argument);
            }
            navigator->finishTransitions();
            QCoreApplication::processEvents();
            // Makes sure each expected name is a real text, so the check below compares against a
            // page name and not an empty one.
            ASSERT_FALSE(page.name.isEmpty());
            EXPECT_EQ(window.windowTitle(), WindowTitle::titleFor(page.name));
            // Returns to /sign_in after each page so every page is reached from the same start.
            navigator->go(QStringLiteral("/sign_in"));
            navigator->finishTransitions();
        }
        // The navigator is deleted and pending deletions run before the window leaves scope at the
        // end of the pass.
        delete navigator;
        flushDeletes();
    }
    // Restores English so tests that run after this one do not inherit the Arabic texts.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
