/*
 * Drives ChangePasswordScreen inside the shared ScreenFixture, which supplies a fake server,
 * navigator, secure storage and session container. Input that fails validation must send nothing.
 * A successful change replaces the screen with the success route and then logs out, and the
 * session ends only once that logout succeeds. A refused change keeps the screen, its input and
 * the session.
 */
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "features/auth/presentation/change_password_screen.h"
#include "support/profile_editing_test_support.h"

using namespace profile_editing_test;

class ChangePasswordTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The screen is opened as the only route, so later navigation can be checked by name and
        // page count.
        open(QStringLiteral("/change_password"),
             {screenRoute<ChangePasswordScreen>(QStringLiteral("/change_password"))});
        page = screen<ChangePasswordScreen>();
        ASSERT_NE(page, nullptr);
    }
    void fill(const QString &current, const QString &next, const QString &confirmation) {
        type(page->currentPasswordField(), current);
        type(page->newPasswordField(), next);
        type(page->confirmationField(), confirmation);
    }
    ChangePasswordScreen *page = nullptr;
};

TEST_F(ChangePasswordTest, BadInputShowsTheRuleAndSendsNothing) {
    struct Case {
        const char *what;
        QString current, next, confirmation;
        // Pointer to the accessor of the field that must show the case's error.
        AppPasswordFormField *(ChangePasswordScreen::*field)() const;
        QString error;
    };
    const Case cases[] = {
        {"mismatch", "secret1", "secret22", "secret23", &ChangePasswordScreen::confirmationField,
         "Passwords do not match"},
        {"short current", "12345", "secret22", "secret22", &ChangePasswordScreen::currentPasswordField,
         "Password must be at least 6 characters long"},
        {"empty new", "secret1", "", "", &ChangePasswordScreen::newPasswordField, "Password is required"},
    };
    // The cases run one after another on the same screen, and each fill replaces all three fields
    // before saving.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.current, c.next, c.confirmation);
        page->saveButton()->click();
        EXPECT_EQ((page->*c.field)()->errorText(), c.error);
    }
    // Lets any queued request go out before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(navigator->currentPage(), page);
}

TEST_F(ChangePasswordTest, SuccessLeavesTheUpdatedPageAloneAndSignsOutOnceTheLogoutSucceeds) {
    server.reply("PUT", "/api/v1/profile/update-password", Reply::json(R"({"message":"Password updated"})"));
    // The logout reply is held back, so the state between the update and the logout can be
    // observed.
    server.reply("POST", "/api/v1/profile/logout", Reply::stalled(R"({"message":"Logged out"})"));
    // The surrounding spaces are kept: the body checked below shows the passwords sent untrimmed.
    fill(QStringLiteral(" old-pass"), QStringLiteral("new-pass "), QStringLiteral("new-pass "));
    page->saveButton()->click();

    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    settle();
    // The success route replaces the form, leaving a single page, and no loading overlay remains.
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/password_updated_successfully"));
    EXPECT_FALSE(overlayShown());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(bodyOf(requests[0]).dump(),
              R"({"old_password":" old-pass","new_password":"new-pass ","password_confirmation":"new-pass "})");
    EXPECT_EQ(requests[1].path, "/api/v1/profile/logout");
    // The logout carries the current session token as a bearer header.
    EXPECT_EQ(requests[1].header("authorization").value_or(""), "Bearer tok-1");
    // Still signed in while the logout is out.
    EXPECT_TRUE(signedIn());

    // Releasing the held logout lets it succeed, which ends the session and removes the stored
    // token while the success page stays.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return !signedIn(); }));
    EXPECT_FALSE(secure->entries().contains(QStringLiteral("session_token")));
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/password_updated_successfully"));
}

TEST_F(ChangePasswordTest, AFailedLogoutKeepsTheSession) {
    server.reply("PUT", "/api/v1/profile/update-password", Reply::json(R"({"message":"Password updated"})"));
    server.reply("POST", "/api/v1/profile/logout", Reply::json(R"({"message":"Server Error"})", 500));
    fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"), QStringLiteral("new-pass"));
    page->saveButton()->click();
    // Waits until the logout is no longer loading and both requests have gone out, then until its
    // state holds the error, before the session is checked.
    ASSERT_TRUE(waitUntil([&] {
        return !container->read(sessionNotifierProvider).logoutState.isLoading() && server.requestCount() == 2;
    }));
    ASSERT_TRUE(waitUntil([&] { return container->read(sessionNotifierProvider).logoutState.hasError(); }));
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/password_updated_successfully"));
}

TEST_F(ChangePasswordTest, ARefusedChangeKeepsTheScreenItsFieldsAndTheSession) {
    server.reply("PUT", "/api/v1/profile/update-password",
                 Reply::json(R"({"message":"The current password is incorrect."})", 422));
    fill(QStringLiteral("wrong-pass"), QStringLiteral("new-pass"), QStringLiteral("new-pass"));
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    // The snack bar shows the server's message text.
    EXPECT_EQ(snackBarText(), QStringLiteral("The current password is incorrect."));
    settle();
    EXPECT_EQ(navigator->currentPage(), page);
    EXPECT_EQ(page->currentPasswordField()->text(), QStringLiteral("wrong-pass"));
    // Only the update was sent; no logout follows a refused change.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(signedIn());
}
