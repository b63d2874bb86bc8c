/*
 * Tests the code-verification screen in the shared flow window on a fake clock. Incomplete codes
 * are refused without a request, and a verified code moves on by the kind of flow. The resend
 * button appears after the countdown, a successful resend restarts the countdown, and a failed one
 * leaves the button showing. When a check and a resend run at the same time, each outcome triggers
 * only its own reaction. The fixture opens "/otp" with a fixed message and address, and has
 * helpers to type digits, run out the countdown and count requests by path.
 */
#include <QLabel>

#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/pin_form_field.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/otp_verification_notifier.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "otp_reset_test_support.h"

using namespace otp_reset_test;

namespace {

const QString kEmail = QStringLiteral("salma@example.com");

class OtpScreenTest : public FlowWindowTest {
protected:
    // The arguments hold the message, kEmail and the flow kind; the default is the
    // forgotten-password flow.
    void openOtp(OtpType type = OtpType::forgetPassword) {
        open(QStringLiteral("/otp"), OtpArgs{QStringLiteral("We sent a code to your e-mail"), kEmail, type});
        screen = top<OtpVerificationScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // Key clicks add to whatever the pin field already holds, so callers clear it first when they
    // need to.
    void type(const QString &digits) {
        screen->pinField()->setFocus();
        QTest::keyClicks(screen->pinField(), digits);
    }
    // Runs the countdown out so that the resend button shows, and presses it.
    void pressResend() {
        // Advancing by the full resend time must bring the countdown to zero and show the button;
        // the asserts stop the test before it clicks a hidden button.
        clock->advance(std::chrono::seconds(OtpVerificationScreen::kResendSeconds));
        ASSERT_EQ(screen->countdown()->remaining(), 0);
        ASSERT_TRUE(screen->countdown()->resendButton()->isVisible());
        click(screen->countdown()->resendButton());
    }
    // Counts logged requests whose path equals `path` exactly.
    std::size_t requestsTo(const std::string &path) const {
        std::size_t n = 0;
        for (const auto &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    OtpVerificationScreen *screen = nullptr;
};

TEST_F(OtpScreenTest, AnIncompleteCodeShowsItsTextAndSendsNothing) {
    server.reply("POST", "/api/v1/verify-code", Reply::json(R"({"message":"ok"})"));
    struct Case {
        QString typed;
        QString error;
    };
    openOtp();
    for (const Case &c : {Case{QString(), QStringLiteral("OTP is required")},
                          Case{QStringLiteral("123"), QStringLiteral("Enter a valid OTP")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared before each case because typing adds to the previous digits.
        screen->pinField()->clear();
        type(c.typed);
        click(screen->verifyButton());
        // A check would have begun at the click: its loading state at once.
        QCoreApplication::processEvents();
        EXPECT_FALSE(container->read(oTPVerificationNotifierProvider).verificationResult.isLoading());
        EXPECT_EQ(screen->pinField()->errorText(), c.error);
        // The typed digits stay on the screen after the refusal.
        EXPECT_EQ(screen->code(), c.typed);
        EXPECT_EQ(navigator->pageCount(), 1); // no loading dialog either
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(OtpScreenTest, ACheckedCodeGoesOnByTheKindOfFlow) {
    server.reply("POST", "/api/v1/verify-code", Reply::json(R"({"message":"Verified"})"));
    struct Case {
        OtpType type;
        const char *destination;
    };
    // A registration code leads to the account-created label page, and a forgotten-password code
    // leads to the new-password screen.
    for (const Case &c : {Case{OtpType::register_, "/account_created_successfully"},
                          Case{OtpType::forgetPassword, "/create_new_password"}}) {
        SCOPED_TRACE(c.destination);
        // Clearing the log per case makes the count and index 0 refer to this case's request only.
        server.clearRequests();
        openOtp(c.type);
        type(QStringLiteral("4821"));
        click(screen->verifyButton());
        ASSERT_TRUE(waitForPage(QString::fromLatin1(c.destination)));
        // The stack was replaced: nothing to go back to.
        EXPECT_EQ(navigator->pageCount(), 1);
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].path, "/api/v1/verify-code");
        // The body carries the typed code and the address from the screen's arguments.
        EXPECT_EQ(bodyOf(server, 0), Json::parse(R"({"verification_code":"4821","email":"salma@example.com"})"));
        if (c.type == OtpType::forgetPassword) {
            auto *next = top<CreateNewPasswordScreen>();
            ASSERT_NE(next, nullptr);
            // The address is handed on to the new-password screen.
            EXPECT_EQ(next->email(), kEmail);
        }
    }
}

TEST_F(OtpScreenTest, AResendShowsTheAnswerAndRestartsTheCountdown) {
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"A new code is on its way"})"));
    openOtp();
    // The countdown starts at thirty seconds.
    EXPECT_EQ(screen->countdown()->text(), QStringLiteral("Resend in 00:30s"));
    pressResend();
    ASSERT_TRUE(waitForSnackBar(QStringLiteral("A new code is on its way")));
    EXPECT_EQ(shownSnackBar()->background(), AppTheme::primary());
    settle();
    EXPECT_EQ(navigator->pageCount(), 1);
    // A successful resend sets the countdown back to its full thirty seconds and hides the button
    // again.
    EXPECT_EQ(screen->countdown()->remaining(), 30);
    EXPECT_EQ(screen->countdown()->text(), QStringLiteral("Resend in 00:30s"));
    EXPECT_FALSE(screen->countdown()->resendButton()->isVisible());
    EXPECT_EQ(bodyOf(server, 0), Json::parse(R"({"email":"salma@example.com"})"));
    // It counts down again on the clock.
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->countdown()->text(), QStringLiteral("Resend in 00:29s"));
}

TEST_F(OtpScreenTest, AFailedResendKeepsTheResendButton) {
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"Too many requests"})", 422));
    openOtp();
    // Two digits are typed so that the test can check they survive the failed resend.
    type(QStringLiteral("12"));
    pressResend();
    ASSERT_TRUE(waitForSnackBar(QStringLiteral("Too many requests")));
    EXPECT_EQ(shownSnackBar()->background(), AppTheme::colors().error());
    settle();
    // A failed resend does not restart the countdown, so it stays at zero and the button stays.
    EXPECT_EQ(screen->countdown()->remaining(), 0);
    EXPECT_TRUE(screen->countdown()->resendButton()->isVisible());
    EXPECT_EQ(screen->code(), QStringLiteral("12"));
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/otp"));
}

// A check and a resend in flight together: each outcome runs only its own
// reaction, whichever comes first. The first request's loading dialog covers
// the screen, so the second is started on the notifier itself.
TEST_F(OtpScreenTest, ACheckFailingWhileAResendSucceedsEachReactAlone) {
    // The check is held until released; the resend answers at once.
    server.reply("POST", "/api/v1/verify-code", Reply::stalled(R"({"message":"The code is wrong"})", 422));
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"Sent again"})"));
    openOtp();
    // Ten seconds pass first, leaving twenty, so the restart to thirty is seen as a change.
    clock->advance(std::chrono::seconds(10));
    type(QStringLiteral("9999"));
    click(screen->verifyButton());
    // Waits until the check has reached the server, so that the resend started next overlaps it.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }));
    (void)container->notifier(oTPVerificationNotifierProvider).sendOTP(kEmail);

    ASSERT_TRUE(waitForSnackBar(QStringLiteral("Sent again")));
    EXPECT_EQ(screen->countdown()->remaining(), 30);
    // The check still loads: its dialog is the one left open, no navigation.
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->pageAt(0), screen);

    dismissSnackBar();
    // Releases the held check so that its 422 refusal now arrives.
    server.releaseStalled();
    ASSERT_TRUE(waitForSnackBar(QStringLiteral("The code is wrong")));
    EXPECT_EQ(shownSnackBar()->background(), AppTheme::colors().error());
    settle();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentPage(), screen);
    // Only the resend restarted the countdown; the check's failure left it running.
    EXPECT_EQ(screen->countdown()->remaining(), 30 - 4);
    EXPECT_EQ(screen->code(), QStringLiteral("9999"));
    // The check's failure triggered no second resend.
    EXPECT_EQ(requestsTo("/api/v1/send/code"), 1u);
}

TEST_F(OtpScreenTest, ACheckSucceedingWhileAResendFailsEachReactAlone) {
    // Here the resend is held and fails with 500, while the check answers at once.
    server.reply("POST", "/api/v1/send/code", Reply::stalled(R"({"message":"Mail is down"})", 500));
    server.reply("POST", "/api/v1/verify-code", Reply::json(R"({"message":"Verified"})"));
    // The registration kind makes the success go to the account-created page.
    openOtp(OtpType::register_);
    type(QStringLiteral("1234"));
    pressResend();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }));
    // Kept alive past its screen, so that the resend's failure is seen to arrive.
    bool resendFailed = false;
    // The callback records whether the newest state's resend result is an error.
    const state::Subscription keep = container->listen(
        oTPVerificationNotifierProvider,
        [&](const OTPVerificationState *, const OTPVerificationState &next) { resendFailed = next.resendResult.isError(); });
    (void)container->notifier(oTPVerificationNotifierProvider).verifyOTP(kEmail, screen->code());

    ASSERT_TRUE(waitForPage(QStringLiteral("/account_created_successfully")));
    EXPECT_EQ(navigator->pageCount(), 1);
    // The success shows no snack bar.
    EXPECT_EQ(shownSnackBar(), nullptr);
    // The late failure of the resend reaches no page.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return resendFailed; }));
    // Runs any reaction queued by the late failure before checking that no bar appeared.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownSnackBar(), nullptr);
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), QStringLiteral("/account_created_successfully"));
}

} // namespace
