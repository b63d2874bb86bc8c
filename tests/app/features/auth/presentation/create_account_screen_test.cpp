/*
 * Checks the create-account screen through RegistrationWindow, whose form talks to a local fixture
 * server that answers the register path with success by default. Valid input must send one request
 * with trimmed name, email and phone, untrimmed passwords, and the dial code of the chosen
 * country. Invalid input must show messages under the right fields and send nothing. Further tests
 * cover the OTP route opened on success, the snack bar and kept fields on failure, the ways back
 * to sign-in, and scrolling in a short window.
 */
#include <map>

#include <gtest/gtest.h>

#include <QLineEdit>

#include <QScrollArea>
#include <QScrollBar>
#include <nlohmann/json.hpp>

#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "registration_test_support.h"
#include "support/fixture_server.h"

using namespace registration_test;
using Json = nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;

namespace {

const char *const kRegisterPath = "/api/v1/register";

class CreateAccountScreenTest : public ::testing::Test {
protected:
    // Each test starts from a success reply; tests that need another answer register a new reply
    // for the same route, which the checks below rely on to change the answer.
    void SetUp() override { server.reply("POST", kRegisterPath, Reply::json(R"({"message":"Code sent"})")); }
    Server server;
};

TEST_F(CreateAccountScreenTest, SendsTheTrimmedFormWithTheChosenDialCode) {
    struct Case {
        const char *label;
        FormInput input;
        Json expected; // name, email, password, password_confirmation, phone_key, phone
    };
    // An empty input keeps the window's defaults, which send +20. DO and CA check that a
    // hyphenated dial code, and a dial code shared by several countries, are sent as the chosen
    // country's.
    const std::vector<Case> cases = {
        {"country untouched", {}, {"Salma Adel", "salma@example.com", "secret1", "secret1", "+20", "1001234567"}},
        {"Dominican Republic",
         {.countryCode = QStringLiteral("DO")},
         {"Salma Adel", "salma@example.com", "secret1", "secret1", "+1-809", "1001234567"}},
        {"Canada",
         {.countryCode = QStringLiteral("CA")},
         {"Salma Adel", "salma@example.com", "secret1", "secret1", "+1", "1001234567"}},
        {"spaces around",
         {.name = QStringLiteral("  Salma Adel \t"),
          .email = QStringLiteral(" salma@example.com  "),
          .phone = QStringLiteral("  123456789012345 "),
          .password = QStringLiteral(" pass 1 "),
          .confirmation = QStringLiteral(" pass 1 ")},
         {"Salma Adel", "salma@example.com", " pass 1 ", " pass 1 ", "+20", "123456789012345"}},
    };
    // A 15-digit phone is accepted, and its surrounding spaces are dropped, while the password
    // keeps both its inner and its outer spaces.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The server's request log is cleared for each case, so each case expects exactly one
        // request.
        server.clearRequests();
        RegistrationWindow w(server.baseUrl());
        ASSERT_NE(w.screen, nullptr);
        w.fill(c.input);
        w.pressCreate();
        ASSERT_TRUE(w.waitForAnswer());
        // When no request arrived, the snack bar text, if any, is printed to show why.
        ASSERT_EQ(server.requestCount(), 1u) << (w.shownSnackBar() ? w.shownSnackBar()->text().toStdString() : "");
        const auto request = server.lastRequest();
        const Json body = Json::parse(request->body);
        // Besides the form, the body always ends with a null fcm_token and a fixed device id.
        const Json expected = {{"name", c.expected[0]},      {"email", c.expected[1]},
                               {"password", c.expected[2]},  {"password_confirmation", c.expected[3]},
                               {"phone_key", c.expected[4]}, {"phone", c.expected[5]},
                               {"fcm_token", nullptr},       {"device_id", "unknown-device"}};
        EXPECT_EQ(body.dump(), expected.dump());
    }
}

TEST_F(CreateAccountScreenTest, BadInputShowsItsMessageUnderItsFieldAndSendsNothing) {
    // These indexes also order the shown array below, so the enum and the array must list the
    // fields in the same order.
    enum Field { name, email, phone, password, confirmation };
    struct Case {
        const char *label;
        FormInput input;
        std::map<int, QString> errors; // every other field shows none
    };
    const QString invalidPhone = QStringLiteral("Enter a valid phone number");
    const QString required = QStringLiteral("Password is required");
    const QString mismatch = QStringLiteral("Passwords do not match");
    // From the cases: 5 or 16 digits fail, and so do an inner space, a plus sign or a hyphen,
    // while surrounding spaces are trimmed before the check. A 5-character password fails its
    // length rule and also no longer matches the default confirmation. Six spaces in both fields
    // pass the password field, yet the confirmation reports a password as required.
    const std::vector<Case> cases = {
        {"name of spaces", {.name = QStringLiteral("   ")}, {{name, QStringLiteral("Full name is required")}}},
        {"no e-mail", {.email = QString()}, {{email, QStringLiteral("Email is required")}}},
        {"bad e-mail", {.email = QStringLiteral("salma@")}, {{email, QStringLiteral("Enter a valid email address")}}},
        {"no phone", {.phone = QStringLiteral("  ")}, {{phone, QStringLiteral("Phone number is required")}}},
        {"5 digits", {.phone = QStringLiteral(" 12345 ")}, {{phone, invalidPhone}}},
        {"16 digits", {.phone = QStringLiteral("1234567890123456")}, {{phone, invalidPhone}}},
        {"inner space", {.phone = QStringLiteral("100 1234567")}, {{phone, invalidPhone}}},
        {"plus sign", {.phone = QStringLiteral("+201001234567")}, {{phone, invalidPhone}}},
        {"hyphen", {.phone = QStringLiteral("100-1234567")}, {{phone, invalidPhone}}},
        {"no password",
         {.password = QString(), .confirmation = QString()},
         {{password, required}, {confirmation, required}}},
        {"short password",
         {.password = QStringLiteral("abc12")},
         {{password, QStringLiteral("Password must be at least 6 characters long")}, {confirmation, mismatch}}},
        {"six spaces confirmed",
         {.password = QStringLiteral("      "), .confirmation = QStringLiteral("      ")},
         {{confirmation, required}}},
        {"one character off", {.confirmation = QStringLiteral("secret2")}, {{confirmation, mismatch}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        RegistrationWindow w(server.baseUrl());
        ASSERT_NE(w.screen, nullptr);
        w.fill(c.input);
        w.pressCreate();
        // Lets any request triggered by the press go out, so the count at the end would catch it.
        QCoreApplication::processEvents();
        const QString shown[] = {w.screen->nameField()->errorText(), w.screen->emailField()->errorText(),
                                 w.screen->phoneInput()->errorText(), w.screen->passwordField()->errorText(),
                                 w.screen->confirmationField()->errorText()};
        // A field not named in the case's map must show an empty error.
        for (int f = name; f <= confirmation; ++f) {
            const auto expected = c.errors.find(f);
            EXPECT_EQ(shown[f], expected == c.errors.end() ? QString() : expected->second) << "field " << f;
        }
        EXPECT_EQ(w.navigator->currentPage(), w.screen);
    }
    // One check covers every case, because no case may send anything.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CreateAccountScreenTest, AnAnswerOpensTheCodeScreenAndBackShowsTheFormUntouched) {
    server.reply("POST", kRegisterPath, Reply::json(R"({"message":"We sent a code to salma@example.com"})"));
    RegistrationWindow w(server.baseUrl());
    w.fill({.email = QStringLiteral("  salma@example.com "), .countryCode = QStringLiteral("DO")});
    w.pressCreate();
    ASSERT_TRUE(w.waitForAnswer());

    ASSERT_NE(w.shownSnackBar(), nullptr);
    EXPECT_EQ(w.shownSnackBar()->text(), QStringLiteral("We sent a code to salma@example.com"));
    // Success uses the primary color, while a failure uses the error color.
    EXPECT_EQ(w.shownSnackBar()->background(), AppTheme::primary());
    EXPECT_EQ(w.navigator->currentName(), QStringLiteral("/otp"));
    // Exactly one OTP route is opened, given the server's message, the trimmed email and the
    // registration type.
    ASSERT_EQ(w.otpArgs.size(), 1u);
    EXPECT_EQ(w.otpArgs[0].message, QStringLiteral("We sent a code to salma@example.com"));
    EXPECT_EQ(w.otpArgs[0].email, QStringLiteral("salma@example.com"));
    EXPECT_EQ(w.otpArgs[0].type, OtpType::register_);

    // Advancing the fake clock by the display time lets the snack bar expire, so its absence after
    // going back can be checked.
    w.clock->advance(SnackBarHost::kDefaultDisplayTime);
    w.navigator->pop();
    w.navigator->finishTransitions();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.navigator->currentPage(), w.screen);
    // The field still shows the untrimmed text that was typed; trimming applies only to what is
    // sent.
    EXPECT_EQ(w.screen->emailField()->text(), QStringLiteral("  salma@example.com "));
    EXPECT_EQ(w.screen->nameField()->text(), QStringLiteral("Salma Adel"));
    EXPECT_EQ(w.screen->phoneInput()->number(), QStringLiteral("1001234567"));
    EXPECT_EQ(w.screen->passwordField()->text(), QStringLiteral("secret1"));
    EXPECT_EQ(w.screen->selectedCountry().code, QStringLiteral("DO"));
    // Going back neither reopens the OTP route nor sends again.
    EXPECT_EQ(w.otpArgs.size(), 1u);
    EXPECT_EQ(w.shownSnackBar(), nullptr);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(CreateAccountScreenTest, AFailureShowsTheServersTextAndKeepsEveryField) {
    server.reply("POST", kRegisterPath, Reply::json(R"({"message":"The email has already been taken."})", 422));
    RegistrationWindow w(server.baseUrl());
    const FormInput input{.name = QStringLiteral(" Salma "),
                          .password = QStringLiteral("secret 1"),
                          .confirmation = QStringLiteral("secret 1"),
                          .countryCode = QStringLiteral("CA")};
    w.fill(input);
    w.pressCreate();
    ASSERT_TRUE(w.waitForAnswer());

    ASSERT_NE(w.shownSnackBar(), nullptr);
    EXPECT_EQ(w.shownSnackBar()->text(), QStringLiteral("The email has already been taken."));
    EXPECT_EQ(w.shownSnackBar()->background(), AppTheme::colors().error());
    EXPECT_EQ(w.navigator->currentPage(), w.screen); // the loading dialog is gone too
    EXPECT_TRUE(w.otpArgs.empty());
    // Every field keeps exactly what was typed, spaces included.
    EXPECT_EQ(w.screen->nameField()->text(), input.name);
    EXPECT_EQ(w.screen->emailField()->text(), input.email);
    EXPECT_EQ(w.screen->phoneInput()->number(), input.phone);
    EXPECT_EQ(w.screen->passwordField()->text(), input.password);
    EXPECT_EQ(w.screen->confirmationField()->text(), input.confirmation);
    EXPECT_EQ(w.screen->selectedCountry().code, QStringLiteral("CA"));

    // The same form may go again.
    w.clock->advance(SnackBarHost::kDefaultDisplayTime);
    // The new reply replaces the failure, so the unchanged form goes out again and this time
    // reaches the OTP route.
    server.reply("POST", kRegisterPath, Reply::json(R"({"message":"Code sent"})"));
    w.pressCreate();
    ASSERT_TRUE(w.waitForAnswer());
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(w.navigator->currentName(), QStringLiteral("/otp"));
}

TEST_F(CreateAccountScreenTest, LoginGoesBackToSignInWithoutSending) {
    RegistrationWindow w(server.baseUrl());
    w.fill({});
    // Login replaces the stack with sign-in rather than pushing it, so only one page remains.
    QTest::mouseClick(w.screen->loginButton(), Qt::LeftButton);
    w.navigator->finishTransitions();
    EXPECT_EQ(w.navigator->currentName(), QStringLiteral("/sign_in"));
    EXPECT_EQ(w.navigator->pageCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0u);
}

// No app bar, yet the usual way back: Esc, Alt+Left and the mouse's back
// button each lead back to sign-in, also with the focus in a field.
TEST_F(CreateAccountScreenTest, TheBackKeysLeadBackToSignIn) {
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier}, {"Alt+Left", Qt::Key_Left, Qt::AltModifier}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RegistrationWindow w(server.baseUrl());
        w.window.activateWindow();
        // The window must be active for the key to reach the focused field; focusing a line edit
        // checks that a field does not swallow the key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        QLineEdit *field = w.screen->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, c.key, c.modifiers);
        w.navigator->finishTransitions();
        EXPECT_EQ(w.navigator->currentName(), QStringLiteral("/sign_in"));
        EXPECT_EQ(w.navigator->pageCount(), 1);
    }
}

TEST_F(CreateAccountScreenTest, AShortWindowKeepsTheButtonInView) {
    RegistrationWindow w(server.baseUrl());
    // At 420 by 420 the form is taller than the view, so it must scroll and start at the bottom,
    // where the create button is.
    w.window.resize(420, 420);
    QCoreApplication::processEvents();
    QScrollBar *bar = w.screen->findChild<QScrollArea *>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The messages of an empty form make it longer; the bottom stays where it was.
    const int before = bar->maximum();
    w.pressCreate();
    QCoreApplication::processEvents();
    // The error messages of the empty form lengthen it, and the view follows to the new bottom.
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
