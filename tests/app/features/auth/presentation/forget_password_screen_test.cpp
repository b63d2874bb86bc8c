/*
 * Drives the password reset through the real screens against a loopback server. The
 * forgotten-password page sends a code, the code page verifies it, the new-password page resets
 * the password, and the success page leads back to sign-in. Every request body is read back by its
 * index in the server's log, and the stack size is checked after each step. Other tests check that
 * an invalid address sends nothing and that refused requests leave the screen and its fields as
 * they were.
 */
#include <QLineEdit>

#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/pin_form_field.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/forget_password_notifier.h"
#include "features/auth/presentation/forget_password_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/password_updated_successfully_screen.h"
#include "features/auth/presentation/reset_password_notifier.h"
#include "otp_reset_test_support.h"

using namespace otp_reset_test;

namespace {

// The three replies are registered up front, and the flow makes exactly one request per step in
// this order, so bodies 0, 1 and 2 are the send, the verify and the reset.
TEST_F(PasswordResetTest, TheWholeFlowEndsAloneOnTheSignIn) {
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"We sent a code to your e-mail"})"));
    server.reply("POST", "/api/v1/verify-code", Reply::json(R"({"message":"Verified"})"));
    server.reply("POST", "/api/v1/reset/password", Reply::json(R"({"message":"Password reset"})"));
    open(QStringLiteral("/sign_in"));
    (void)navigator->push(QStringLiteral("/forgetPassword"));
    settle();
    auto *forget = top<ForgetPasswordScreen>();
    ASSERT_NE(forget, nullptr);

    // Sent, and passed on, exactly as typed.
    const QString typed = QStringLiteral("  salma@example.com ");
    typeInto(forget->emailField(), typed);
    click(forget->sendCodeButton());
    ASSERT_TRUE(waitForPage(QStringLiteral("/otp")));
    // The address is not trimmed: its leading and trailing spaces reach the request body.
    EXPECT_EQ(bodyOf(server, 0), (Json{{"email", typed.toStdString()}}));
    auto *otp = top<OtpVerificationScreen>();
    ASSERT_NE(otp, nullptr);
    // The code screen gets the server's message, the address as typed and the forgotten-password
    // kind.
    EXPECT_EQ(otp->args(), (OtpArgs{QStringLiteral("We sent a code to your e-mail"), typed, OtpType::forgetPassword}));
    // Pushed: sign-in, forgotten password, code.
    EXPECT_EQ(navigator->pageCount(), 3);

    // The pin field needs focus for the key clicks to reach it.
    otp->pinField()->setFocus();
    QTest::keyClicks(otp->pinField(), QStringLiteral("5077"));
    click(otp->verifyButton());
    ASSERT_TRUE(waitForPage(QStringLiteral("/create_new_password")));
    // A verified code replaces the whole stack, so only the new-password page remains.
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(bodyOf(server, 1), (Json{{"verification_code", "5077"}, {"email", typed.toStdString()}}));

    auto *create = top<CreateNewPasswordScreen>();
    ASSERT_NE(create, nullptr);
    // The spaces are kept here as well; the reset body below carries both passwords unchanged.
    typeInto(create->passwordField(), QStringLiteral(" new pass "));
    typeInto(create->confirmationField(), QStringLiteral(" new pass "));
    click(create->resetButton());
    ASSERT_TRUE(waitForPage(QStringLiteral("/password_updated_successfully")));
    // The reset carries the address and the passwords, nothing more.
    EXPECT_EQ(server.requests().at(2).path, "/api/v1/reset/password");
    EXPECT_EQ(
        bodyOf(server, 2),
        (Json{{"password", " new pass "}, {"password_confirmation", " new pass "}, {"email", typed.toStdString()}}));
    EXPECT_EQ(navigator->pageCount(), 1);
    auto *done = top<PasswordUpdatedSuccessfullyScreen>();
    ASSERT_NE(done, nullptr);
    // The success page offers no back arrow, only the button back to sign-in.
    EXPECT_EQ(done->findChild<AppBackIcon *>(), nullptr);

    click(done->backToLoginButton());
    settle();
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/sign_in"));
    EXPECT_EQ(navigator->pageCount(), 1);
    // Going back to sign-in sends nothing, so the three flow requests are all there is.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(PasswordResetTest, ABadAddressShowsItsTextAndSendsNothing) {
    open(QStringLiteral("/forgetPassword"));
    auto *forget = top<ForgetPasswordScreen>();
    ASSERT_NE(forget, nullptr);
    struct Case {
        QString typed;
        QString error;
    };
    // One empty address and one with nothing after the at sign, each with its own error text.
    for (const Case &c : {Case{QString(), QStringLiteral("Email is required")},
                          Case{QStringLiteral("salma@"), QStringLiteral("Enter a valid email address")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        typeInto(forget->emailField(), c.typed);
        click(forget->sendCodeButton());
        // A request would have begun at the click: its loading state at once.
        QCoreApplication::processEvents();
        EXPECT_FALSE(container->read(forgetPasswordNotifierProvider).isLoading());
        EXPECT_EQ(forget->emailField()->errorText(), c.error);
        EXPECT_EQ(navigator->pageCount(), 1);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// A refused request shows the server's text in red and leaves every field
// as it was, ready to try again.
TEST_F(PasswordResetTest, AFailureKeepsTheFields) {
    // Both refusals are 422 replies, and their messages are expected as snack-bar texts.
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"No account with this e-mail"})", 422));
    server.reply("POST", "/api/v1/reset/password", Reply::json(R"({"message":"Choose another password"})", 422));

    open(QStringLiteral("/forgetPassword"));
    auto *forget = top<ForgetPasswordScreen>();
    ASSERT_NE(forget, nullptr);
    typeInto(forget->emailField(), QStringLiteral("nobody@example.com"));
    click(forget->sendCodeButton());
    ASSERT_TRUE(waitForSnackBar(QStringLiteral("No account with this e-mail")));
    // A failure is shown on the theme's error colour.
    EXPECT_EQ(shownSnackBar()->background(), AppTheme::colors().error());
    settle();
    EXPECT_EQ(navigator->currentPage(), forget);
    EXPECT_EQ(forget->emailField()->text(), QStringLiteral("nobody@example.com"));
    // The screen's stored address still matches what the field shows.
    EXPECT_EQ(forget->email(), QStringLiteral("nobody@example.com"));
    // Advancing the fake clock by the display time ends this bar, so the reset's bar can become
    // the host's current message.
    dismissSnackBar();

    // Goes straight to the new-password page with an address argument, skipping the code step.
    navigator->go(QStringLiteral("/create_new_password"), QStringLiteral("salma@example.com"));
    settle();
    auto *create = top<CreateNewPasswordScreen>();
    ASSERT_NE(create, nullptr);
    typeInto(create->passwordField(), QStringLiteral("secret1"));
    typeInto(create->confirmationField(), QStringLiteral("secret1"));
    click(create->resetButton());
    ASSERT_TRUE(waitForSnackBar(QStringLiteral("Choose another password")));
    settle();
    EXPECT_EQ(navigator->currentPage(), create);
    EXPECT_EQ(create->passwordField()->text(), QStringLiteral("secret1"));
    EXPECT_EQ(create->confirmationField()->text(), QStringLiteral("secret1"));
    // Repeated at once, it goes through.
    server.reply("POST", "/api/v1/reset/password", Reply::json(R"({"message":"ok"})"));
    click(create->resetButton());
    EXPECT_TRUE(waitForPage(QStringLiteral("/password_updated_successfully")));
}

} // namespace
