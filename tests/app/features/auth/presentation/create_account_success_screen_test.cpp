/*
 * Checks that the create-account success screen's back-to-login button leaves a navigator holding
 * only sign-in. It also checks that the headings of both success screens reach a contrast of 4.5:1
 * against the page in English and in Arabic. The screens are built on a state::Container, and for
 * navigation they sit inside a Navigator with plain label routes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "features/auth/presentation/password_updated_successfully_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/contrast.h"
#include "support/navigation_test_support.h"

namespace {

TEST(CreateAccountSuccessScreenTest, BackToLoginLeavesSignInAlone) {
    AppLocalizations::load(QStringLiteral("en"));
    state::Container container;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Starting at /register and going to the success route follows the sign-up path, so the test
    // can see that going to sign-in drops both earlier pages.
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
    // Nothing is left beneath sign-in to pop back to.
    EXPECT_FALSE(navigator->canPop());
}

// The success headings are no large text (20 px semibold): drawn in the
// success tone, they reach 4.5:1 on the page's ground, in both languages.
TEST(CreateAccountSuccessScreenTest, TheSuccessHeadingsReadOnThePage) {
    state::Container container;
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        AppLocalizations::load(QString::fromLatin1(language));
        CreateAccountSuccessScreen created(container);
        PasswordUpdatedSuccessfullyScreen updated(container);
        for (auto [screen, name] : {std::pair<QWidget *, const char *>{&created, "congratulations"},
                                    std::pair<QWidget *, const char *>{&updated, "heading"}}) {
            SCOPED_TRACE(name);
            screen->resize(480, 800);
            // The screen is laid out and painted without appearing on the display, so grab() can
            // still capture the heading.
            screen->setAttribute(Qt::WA_DontShowOnScreen);
            screen->show();
            QCoreApplication::processEvents();
            // The headings are looked up by object name, so their object names must stay as listed
            // here.
            auto *heading = screen->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(heading, nullptr);
            ASSERT_FALSE(heading->text().isEmpty());
            // Only the heading's own rectangle, mapped into the screen's coordinates, is measured.
            const QImage ink = screen->grab(QRect(heading->mapTo(screen, QPoint()), heading->size())).toImage();
            EXPECT_GE(norvelanta::test::textContrast(ink), 4.5);
        }
    }
    // Restores English so later tests do not inherit the Arabic strings.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
