#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

TEST(CreateAccountSuccessScreenTest, BackToLoginLeavesSignInAlone) {
    AppLocalizations::load(QStringLiteral("en"));
    state::Container container;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *navigator = new Navigator(
        container,
        {labelRoute(QStringLiteral("/sign_in")),
         labelRoute(QStringLiteral("/register")),
         {QStringLiteral("/account_created_successfully"), QStringLiteral("/account_created_successfully"),
          [](state::Container &c, const RouteRequest &) -> QWidget * { return new CreateAccountSuccessScreen(c); }}},
        QStringLiteral("/register"));
    layout->addWidget(navigator);
    window.show();
    navigator->go(QStringLiteral("/account_created_successfully"));
    navigator->finishTransitions();
    auto *screen = qobject_cast<CreateAccountSuccessScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->backToLoginButton(), Qt::LeftButton);
    navigator->finishTransitions();
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/sign_in"));
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_FALSE(navigator->canPop());
}

} // namespace
