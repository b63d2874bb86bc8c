/*
 * Tests the delete-account screen against a fixture server. The fixture opens the screen as the
 * only route before each test. A deletion sends the trimmed password, signs the user out before
 * the sign-in page is built, shows the server's message and drops the stored session token. A
 * too-short password sends nothing, and a refused request keeps the user signed in on the same
 * page with the typed text kept.
 */
#include <QTest>

#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "features/auth/presentation/delete_account_screen.h"
#include "support/profile_editing_test_support.h"

using namespace profile_editing_test;

class DeleteAccountTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Only this one route is given, so the stack starts with the delete screen alone.
        open(QStringLiteral("/delete_account"), {screenRoute<DeleteAccountScreen>(QStringLiteral("/delete_account"))});
        page = screen<DeleteAccountScreen>();
        ASSERT_NE(page, nullptr);
    }
    DeleteAccountScreen *page = nullptr;
};

TEST_F(DeleteAccountTest, SendsThePasswordTrimmedAndSignsOutBeforeTheSignInShows) {
    server.reply("DELETE", "/api/v1/profile/delete-account", Reply::json(R"({"message":"Account deleted"})"));
    // Six characters only with its spaces: the rule sees the full length.
    type(page->passwordField(), QStringLiteral("  pw12  "));
    page->deleteButton()->click();
    // The reply arrives asynchronously, so the test turns the event loop until the sign-in page is
    // on top.
    ASSERT_TRUE(waitUntil([&] { return navigator->currentName() == QStringLiteral("/sign_in"); }));
    settle();

    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(bodyOf(*server.lastRequest()).dump(), R"({"password":"pw12"})");
    // The value recorded when the sign-in page was built must be false, which means the sign-out
    // had finished before that page existed.
    EXPECT_EQ(signedInWhenBuilt.at(QStringLiteral("/sign_in")), false);
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(snackBarText(), QStringLiteral("Account deleted"));
    // Removing the token from the secure store may finish after the navigation, so this check
    // waits for it too.
    EXPECT_TRUE(waitUntil([&] { return !secure->entries().contains(QStringLiteral("session_token")); }));
    // No logout request for an account that is gone.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(DeleteAccountTest, BadInputOrAFailureKeepsTheUserSignedInHere) {
    type(page->passwordField(), QStringLiteral("12345"));
    page->deleteButton()->click();
    EXPECT_EQ(page->passwordField()->errorText(), QStringLiteral("Password must be at least 6 characters long"));
    // Lets any request queued by the click start before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0u);

    // A 422 reply whose message is expected as the snack-bar text.
    server.reply("DELETE", "/api/v1/profile/delete-account", Reply::json(R"({"message":"Wrong password"})", 422));
    type(page->passwordField(), QStringLiteral("wrong-pass"));
    page->deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Wrong password"));
    settle();
    EXPECT_EQ(navigator->currentPage(), page);
    // The field keeps the wrong password so that the user can correct it and retry.
    EXPECT_EQ(page->passwordField()->text(), QStringLiteral("wrong-pass"));
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(secure->entries().contains(QStringLiteral("session_token")));
}

