// The window names the page shown; a page with no name of its own (a video
// on a page of its own) and an overlay show the name of the page under them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "core/routes/navigator.h"
#include "core/routes/window_title.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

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
    new WindowTitle(navigator, &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Norvelanta"));
    (void)navigator->push(QStringLiteral("/course"));
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
    (void)navigator->push(QStringLiteral("/video"));
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
    // Named later, it names the window itself.
    navigator->currentPage()->setWindowTitle(QStringLiteral("Derivatives"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Derivatives – Norvelanta"));
    (void)navigator->push(QStringLiteral("/lesson"));
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits – Norvelanta"));
    navigator->pop();
    navigator->finishTransitions();
    navigator->pop();
    navigator->finishTransitions();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculus I – Norvelanta"));
}

} // namespace
