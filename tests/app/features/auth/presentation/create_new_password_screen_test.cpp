/*
 * Checks that the new-password screen refuses bad pairs of password and confirmation. Each case
 * retypes both fields, presses reset, and expects the two field error texts, no loading state and
 * no extra page; after all the cases, the server must have had no request at all.
 */
#include <QLineEdit>

#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/reset_password_notifier.h"
#include "otp_reset_test_support.h"

using namespace otp_reset_test;

namespace {

TEST_F(PasswordResetTest, BadNewPasswordsShowTheirTextsAndSendNothing) {
    open(QStringLiteral("/create_new_password"), QStringLiteral("salma@example.com"));
    auto *create = top<CreateNewPasswordScreen>();
    ASSERT_NE(create, nullptr);
    struct Case {
        const char *password;
        const char *confirmation;
        const char *passwordError; // null: none
        const char *confirmationError;
    };
    const Case cases[] = {
        {"", "", "Password is required", "Password is required"},
        {"12345", "123456", "Password must be at least 6 characters long", "Passwords do not match"},
        {"secret1", "secre", nullptr, "Password must be at least 6 characters long"},
        {"secret1", "secret2", nullptr, "Passwords do not match"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.confirmation);
        typeInto(create->passwordField(), QString::fromLatin1(c.password));
        typeInto(create->confirmationField(), QString::fromLatin1(c.confirmation));
        click(create->resetButton());
        // If a reset request were started by the click, the queued work it triggers would run here
        // and show as loading on the next line.
        QCoreApplication::processEvents();
        EXPECT_FALSE(container->read(resetPasswordNotifierProvider).isLoading());
        EXPECT_EQ(create->passwordField()->errorText(),
                  c.passwordError ? QString::fromLatin1(c.passwordError) : QString());
        // No case leaves the confirmation error null, so it is converted without the null check
        // used for the password.
        EXPECT_EQ(create->confirmationField()->errorText(), QString::fromLatin1(c.confirmationError));
        EXPECT_EQ(navigator->pageCount(), 1);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
