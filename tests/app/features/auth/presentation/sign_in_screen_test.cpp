/*
 * Tests the real SignInScreen inside a window built like the app's: a Navigator with a
 * SnackBarHost, over a state::Container. In that container the network points at a loopback
 * fixture server, and the stores, clock, device info and push service are test doubles. Harness
 * builds this window and gives helpers to type, tick the platform box, press Login and wait. Each
 * test makes a Harness, scripts the server's login reply, acts through the widgets, then checks
 * the request body, the navigation stack, the snack bar and the stores. The last test signs in
 * with every demo account the README table lists, against the demo backend's routes.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <nlohmann/json.hpp>

#include "core/design_system/app_theme.h"
#include "support/wait_until.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/device_info_service.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/messaging_platform.h"
#include "core/utils/auth_guard.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "demo_backend.h"
#include "features/auth/presentation/login_notifier.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "seed/accounts.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/api_test_support.h"

namespace {

using Json = nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;

// The device this run claims to be; the identifier sent is its digest.
class FixedDevice final : public DeviceInfoClient {
public:
    // Returns the same record on every call, so the identifier the app sends can be computed ahead
    // of time.
    QCoro::Task<DeviceInfoRecord> deviceInfo() override { co_return record(); }
    static DeviceInfoRecord record() {
        DeviceInfoRecord r;
        r.computerName = QStringLiteral("desk-7");
        r.numberOfCores = 8;
        r.deviceId = QStringLiteral("machine-7");
        return r;
    }
};

// Computes the expected device_id the same way DeviceInfoService does, joining the fixed record's
// fields and digesting the result. Expected bodies therefore follow the service instead of a
// hard-coded digest.
std::string expectedDeviceId() {
    return DeviceInfoService::digestOf(DeviceInfoService::joinedText(FixedDevice::record())).toStdString();
}

// Builds a successful login reply: a message plus data holding the given token and a user with id
// 7 and null instructor fields. Each test passes its own token so the stored session shows which
// reply was used.
std::string loginAnswer(const std::string &token) {
    const Json user{{"id", 7},
                    {"email", "salma@example.com"},
                    {"name", "Salma"},
                    {"phone_key", "+20"},
                    {"phone", "1001234567"},
                    {"image", "https://cdn.example.com/u/7.png"},
                    {"student_instructor_code", nullptr},
                    {"instructor_info", nullptr}};
    return Json{{"message", "Welcome back"}, {"data", {{"token", token}, {"user", user}}}}.dump();
}

using norvelanta::test::waitUntil;

// A window as the app builds it (navigator and snack-bar host) over the
// real session, repository, account API and consumer, talking to `server`.
// Sign-in is the real screen; the other routes are labels.
class Harness {
public:
    // Every override has to be given when the container is built: patient HTTP settings, both
    // stores, the fake clock, the fixed device, and an FCM service over the desktop messaging
    // platform. The window then gets four label routes plus the real sign-in route, a navigator
    // starting at initial, and a snack-bar host that shares the fake clock. A final settle shows
    // the first page with its transition finished.
    Harness(Server &server, const QString &initial) : m_server(server) {
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(secure)),
            state::clockProvider.overrideWithValue(clock),
            deviceInfoServiceProvider.overrideWithValue(
                std::make_shared<DeviceInfoService>(std::make_shared<FixedDevice>())),
            fcmServiceProvider.overrideWith([](state::Ref ref) {
                return std::make_shared<FCMService>(ref.container(), std::make_shared<DesktopMessagingPlatform>(),
                                                    nullptr);
            }),
        });
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        std::vector<AppRoute> routes{
            labelRoute("/home"),
            labelRoute("/main"),
            labelRoute("/forgetPassword"),
            labelRoute("/register"),
            {"/sign_in", "/sign_in",
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new SignInScreen(c); }},
        };
        // The navigator and host are parented to window and held as raw pointers, so they are
        // deleted along with it.
        navigator = new Navigator(*container, std::move(routes), initial, window.get());
        navigator->resize(window->size());
        host = new SnackBarHost(window.get(), clock);
        window->show();
        settle();
    }

    // Null whenever the current page is not the sign-in screen; tests assert it is non-null before
    // using it.
    SignInScreen *screen() const { return qobject_cast<SignInScreen *>(navigator->currentPage()); }
    // Finishes transitions before flushing deferred deletes, so pages a transition dropped are
    // gone (and their QPointers null) before the pending events run and assertions follow.
    void settle() {
        navigator->finishTransitions();
        flushDeletes();
        QCoreApplication::processEvents();
    }

    // Focuses the field's inner line edit and sends real key clicks, so the field sees the same
    // events as typing. The widget passed in has to be an AppTextFormField or a type derived from
    // it.
    void type(QWidget *field, const QString &text) {
        auto *edit = static_cast<AppTextFormField *>(field)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void fill(const QString &email, const QString &password) {
        type(screen()->emailField(), email);
        type(screen()->passwordField(), password);
    }
    // Each click toggles the external-platform box; two clicks leave it as it was.
    void tick() { QTest::mouseClick(screen()->externalPlatformBox(), Qt::LeftButton); }
    void pressLogin() { QTest::mouseClick(screen()->loginButton(), Qt::LeftButton); }

    bool loading() const { return container->read(loginNotifierProvider).isLoading(); }
    // Presses "Login" and waits for the attempt to end.
    bool loginAndWait() {
        pressLogin();
        // Both conditions are needed: before the press is handled, loading is also false, and
        // requestCount > 0 rules out that moment. The result is false if waitUntil gives up.
        const bool ended = waitUntil([this] { return !loading() && m_server.requestCount() > 0; });
        settle();
        return ended;
    }
    // nullopt when no request has reached the server; otherwise the last body, parsed with key
    // order preserved.
    std::optional<Json> sentBody() const {
        const auto last = m_server.lastRequest();
        if (!last) return std::nullopt;
        return Json::parse(last->body);
    }
    // An empty string when no bar is queued or the queued widget is not a SnackBarContent.
    QString snackBarText() const {
        auto *bar = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
        return bar ? bar->text() : QString();
    }
    bool signedIn() { return container->read(sessionNotifierProvider).authData.has_value(); }

    // Declared before preferences because members are initialized in declaration order, and
    // preferences opens its file inside this directory.
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> preferences =
        PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    // One clock is shared by the container and the snack-bar host.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::unique_ptr<state::Container> container;
    // Goes before the container its pages read.
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;

private:
    // A reference, so the server must outlive the Harness; each test declares its server first.
    Server &m_server;
};

class SignInScreenTest : public ::testing::Test {
protected:
    // English strings are loaded before any screen is built, so the error texts below match
    // exactly.
    SignInScreenTest() { AppLocalizations::load(QStringLiteral("en")); }
    void SetUp() override {
        // The default reply is a 401 refusal; tests that need a successful sign-in register their
        // own reply over it.
        server.reply("POST", "/api/v1/login",
                     Reply::json(R"({"message":"These credentials do not match our records."})", 401));
    }
    Server server;
};

// A table test that builds a fresh Harness for each case. Invalid input must send nothing, open no
// loading dialog (the page count stays 1) and not enter loading. Valid input must send exactly one
// body equal to the expected one.
TEST_F(SignInScreenTest, ValidationDecidesWhatIsSentAndHowFieldsAreRead) {
    const QString emailRequired = QStringLiteral("Email is required");
    const QString emailInvalid = QStringLiteral("Enter a valid email address");
    const QString passwordRequired = QStringLiteral("Password is required");
    const QString passwordShort = QStringLiteral("Password must be at least 6 characters long");
    const QString codeRequired = QStringLiteral("External platform code is required");
    struct Case {
        const char *name;
        QString email, password;
        std::optional<QString> code; // ticked when given
        QString emailError, passwordError, codeError;
        std::optional<Json> sent; // the whole body, when anything is sent
    };
    const std::string device = expectedDeviceId();
    // The cases show which values are trimmed. "   " counts as a missing e-mail. Six spaces pass
    // the six-character password rule, and password and e-mail are sent unchanged. A code of "
    // XY-12 " is sent as "XY-12", while a blank code, like an empty one, is required.
    const Case cases[] = {
        {"all empty", "", "", std::nullopt, emailRequired, passwordRequired, {}, std::nullopt},
        {"blank e-mail", "   ", "secret1", std::nullopt, emailRequired, {}, {}, std::nullopt},
        {"e-mail without domain", "salma@", "secret1", std::nullopt, emailInvalid, {}, {}, std::nullopt},
        {"five characters", "salma@example.com", "12345", std::nullopt, {}, passwordShort, {}, std::nullopt},
        {"ticked, empty code", "salma@example.com", "secret1", QString(), {}, {}, codeRequired, std::nullopt},
        {"ticked, blank code",
         "salma@example.com",
         "secret1",
         QStringLiteral("   "),
         {},
         {},
         codeRequired,
         std::nullopt},
        {"spaces kept",
         " salma@example.com ",
         "      ",
         std::nullopt,
         {},
         {},
         {},
         Json{{"email", " salma@example.com "}, {"password", "      "}, {"device_id", device}}},
        {"code trimmed",
         "salma@example.com",
         " pass word ",
         QStringLiteral("  XY-12 "),
         {},
         {},
         {},
         Json{{"email", "salma@example.com"},
              {"password", " pass word "},
              {"device_id", device},
              {"instructor_code", "XY-12"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so requestCount counts only this case's attempt.
        server.clearRequests();
        Harness h(server, QStringLiteral("/sign_in"));
        ASSERT_NE(h.screen(), nullptr);
        h.fill(c.email, c.password);
        if (c.code) {
            h.tick();
            ASSERT_NE(h.screen()->platformCodeField(), nullptr);
            h.type(h.screen()->platformCodeField(), *c.code);
        }
        if (c.sent) {
            ASSERT_TRUE(h.loginAndWait());
            ASSERT_EQ(server.requestCount(), 1u);
            // Comparing dump() of ordered_json checks key order as well as keys and values.
            EXPECT_EQ(h.sentBody()->dump(), c.sent->dump());
        } else {
            h.pressLogin();
            // Runs queued events so any request or dialog the press would start has had a chance
            // to appear before absence is asserted.
            QCoreApplication::processEvents();
            EXPECT_EQ(server.requestCount(), 0u);
            EXPECT_EQ(h.navigator->pageCount(), 1); // no loading dialog
            EXPECT_FALSE(h.loading());
        }
        EXPECT_EQ(h.screen()->emailField()->errorText(), c.emailError);
        EXPECT_EQ(h.screen()->passwordField()->errorText(), c.passwordError);
        // The code field exists only while the box is ticked, so its error is checked only for
        // cases that tick it.
        if (c.code) {
            EXPECT_EQ(h.screen()->platformCodeField()->errorText(), c.codeError);
        }
    }
}

TEST_F(SignInScreenTest, TheCodeFieldShowsOnlyWhileTickedAndAnUntickedCodeIsNotSent) {
    Harness h(server, QStringLiteral("/sign_in"));
    // Unticking destroys the code field rather than hiding it, so it reads as null, and ticking
    // again creates a new, empty field.
    EXPECT_EQ(h.screen()->platformCodeField(), nullptr);
    h.tick();
    AppTextFormField *code = h.screen()->platformCodeField();
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isVisible());
    h.type(code, QStringLiteral("XY-12"));
    h.tick();
    EXPECT_EQ(h.screen()->platformCodeField(), nullptr);
    EXPECT_FALSE(h.screen()->externalPlatformBox()->value());
    // Ticked again, the field comes back empty.
    h.tick();
    ASSERT_NE(h.screen()->platformCodeField(), nullptr);
    EXPECT_EQ(h.screen()->platformCodeField()->text(), QString());
    // This is the fourth tick, so the box ends unticked. The code typed earlier must not appear in
    // the body that follows.
    h.tick();

    h.fill(QStringLiteral("salma@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(h.loginAndWait());
    const Json body = *h.sentBody();
    EXPECT_FALSE(body.contains("instructor_code"));
    EXPECT_FALSE(body.contains("fcm_token")); // the desktop has no push token
}

TEST_F(SignInScreenTest, FromTheGuardSuccessPopsTrueAndTheActionRunsOnce) {
    server.reply("POST", "/api/v1/login", Reply::json(loginAnswer("tok-guard")));
    Harness h(server, QStringLiteral("/home"));
    QWidget *home = h.navigator->currentPage();
    int actions = 0;
    // Called while signed out, so the guard pushes the sign-in screen over home instead of running
    // the action; the app bar is shown because there is a page to return to.
    AuthGuard::guard(home, *h.container, [&actions] { ++actions; });
    h.settle();
    ASSERT_NE(h.screen(), nullptr);
    EXPECT_TRUE(h.screen()->appBar()->isVisible());

    h.fill(QStringLiteral("salma@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(h.loginAndWait());
    // Success pops back to the guarded page and runs the action exactly once. The token is kept
    // both in the session and in the secure store under session_token.
    EXPECT_EQ(h.navigator->currentName(), "/home");
    EXPECT_EQ(h.navigator->pageCount(), 1);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(h.signedIn());
    EXPECT_EQ(h.container->read(sessionNotifierProvider).authData->token, QStringLiteral("tok-guard"));
    EXPECT_EQ(h.secure->entries().value(QStringLiteral("session_token")), QStringLiteral("tok-guard"));
    EXPECT_EQ(h.snackBarText(), QString()); // the answer's message is not shown
}

TEST_F(SignInScreenTest, AfterAGoSuccessLandsOnMain) {
    server.reply("POST", "/api/v1/login", Reply::json(loginAnswer("tok-go")));
    Harness h(server, QStringLiteral("/home"));
    // go replaces the stack, so after success there is nothing to pop back to and the app lands on
    // /main with a single page.
    h.navigator->go(QStringLiteral("/sign_in"));
    h.settle();
    ASSERT_NE(h.screen(), nullptr);
    EXPECT_TRUE(h.screen()->appBar()->isVisible());

    h.fill(QStringLiteral("salma@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(h.loginAndWait());
    EXPECT_EQ(h.navigator->currentName(), "/main");
    EXPECT_EQ(h.navigator->pageCount(), 1);
    EXPECT_TRUE(h.signedIn());
}

// The server ended the session: the sign-in stands alone over the pages
// that were open (nothing to go back to). The same account signing in comes
// back to them as they were; another account starts at the main screen.
TEST_F(SignInScreenTest, AfterTheServerEndedTheSessionTheSameAccountComesBackToItsPages) {
    server.reply("POST", "/api/v1/login", Reply::json(loginAnswer("tok-back")));
    // The same scenario runs twice, first with the account that signs in (7, matching loginAnswer)
    // and then with another (8).
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same account" : "another account");
        Harness h(server, QStringLiteral("/main"));
        (void)h.navigator->push(QStringLiteral("/home"));
        h.settle();
        // QPointer turns null when the page is deleted, which tells the two outcomes apart.
        QPointer<QWidget> lesson = h.navigator->currentPage();
        // As the session's end leaves them: the account (7 signs in below).
        h.container->read(endedSessionProvider)->account = same ? 7 : 8;
        // The sign-in becomes the only page that can be reached, while the earlier pages stay
        // alive but hidden.
        h.navigator->goKeepingAll(QStringLiteral("/sign_in"));
        h.settle();
        ASSERT_NE(h.screen(), nullptr);
        EXPECT_FALSE(h.navigator->canPop());
        EXPECT_FALSE(lesson->isVisible());

        h.fill(QStringLiteral("salma@example.com"), QStringLiteral("secret1"));
        ASSERT_TRUE(h.loginAndWait());
        // loginAndWait only waits for loading to end, so reaching the signed-in state is awaited
        // on its own.
        ASSERT_TRUE(waitUntil([&] { return h.signedIn(); }));
        h.settle();
        if (same) {
            ASSERT_EQ(h.navigator->pageCount(), 2);
            EXPECT_EQ(h.navigator->currentPage(), lesson.data());
            EXPECT_TRUE(lesson->isVisible());
        } else {
            EXPECT_EQ(h.navigator->currentName(), "/main");
            EXPECT_EQ(h.navigator->pageCount(), 1);
            EXPECT_TRUE(lesson.isNull());
        }
        // Either outcome consumes the recorded account.
        EXPECT_EQ(h.container->read(endedSessionProvider)->account, std::nullopt);
    }
}

// A refused sign-in's red bar covers none of the form's controls ("Create
// account" under the button included), in the window's default size too.
TEST_F(SignInScreenTest, TheErrorBarCoversNoControl) {
    // Both a wide window and the default size are checked, because the form's layout and where the
    // bar lands depend on the size.
    for (const QSize size : {QSize(1280, 720), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        Harness h(server, QStringLiteral("/sign_in"));
        h.window->resize(size);
        h.navigator->resize(size);
        h.settle();
        h.fill(QStringLiteral("salma@example.com"), QStringLiteral("wrong-one"));
        ASSERT_TRUE(h.loginAndWait());
        // The bar is queued after loading ends, so it is awaited separately; the extra event turns
        // let it be shown and placed before its geometry is read.
        ASSERT_TRUE(waitUntil([&] { return !h.snackBarText().isEmpty(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(h.host->isVisible());
        const QRect bar = h.host->geometry();
        QList<QWidget *> controls;
        for (QAbstractButton *button : h.screen()->findChildren<QAbstractButton *>()) controls << button;
        for (QLineEdit *field : h.screen()->findChildren<QLineEdit *>()) controls << field;
        ASSERT_FALSE(controls.isEmpty());
        // What shows of each: a control scrolled out of the page's view is
        // under nothing.
        const QWidget *view = h.screen()->scrollArea()->viewport();
        const QRect viewShown(view->mapTo(h.window.get(), QPoint()), view->size());
        for (const QWidget *control : controls) {
            if (!control->isVisible()) continue;
            // Each control's rectangle is clipped to the visible viewport, so parts scrolled out
            // of view are ignored; hidden controls are skipped above.
            const QRect shown = QRect(control->mapTo(h.window.get(), QPoint()), control->size()) & viewShown;
            EXPECT_FALSE(bar.intersects(shown)) << control->objectName().toStdString() << " " << shown.y() << "-"
                                                << shown.bottom() << " bar " << bar.y() << "-" << bar.bottom()
                                                << " view " << viewShown.y() << "-" << viewShown.bottom();
        }
    }
}

// After Logout or a "Back To Login" the sign-in is the only page: each way
// back leads to Explore as a guest, none is a dead end.
TEST_F(SignInScreenTest, AtTheBottomOfTheStackEachWayBackGoesToMainAsAGuest) {
    // Four back gestures, each expected to leave the bottom-of-stack sign-in for /main as a guest.
    const struct {
        const char *name;
        std::function<void(SignInScreen *)> press;
    } ways[] = {
        {"the arrow", [](SignInScreen *s) { QTest::mouseClick(s->appBar()->backIcon(), Qt::LeftButton); }},
        {"Esc", [](SignInScreen *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Alt+Left", [](SignInScreen *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier); }},
        {"the mouse's back button",
         [](SignInScreen *s) {
             QTest::mousePress(s->emailField(), Qt::BackButton);
             QTest::mouseRelease(s->emailField(), Qt::BackButton);
         }},
    };
    Harness h(server, QStringLiteral("/home"));
    h.window->activateWindow();
    // The window has to be active so that the key clicks sent to the focus widget reach the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.window.get()));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // go resets the stack to the sign-in screen alone on each iteration, and the back control
        // is still shown there.
        h.navigator->go(QStringLiteral("/sign_in"));
        h.settle();
        ASSERT_NE(h.screen(), nullptr);
        ASSERT_EQ(h.navigator->pageCount(), 1);
        ASSERT_TRUE(h.screen()->appBar()->backShown());
        way.press(h.screen());
        h.settle();
        EXPECT_EQ(h.navigator->currentName(), "/main");
        EXPECT_EQ(h.navigator->pageCount(), 1);
        EXPECT_FALSE(h.signedIn());
    }
}

// The refusal's server text appears in an error-coloured bar, and the form keeps its typed values.
// pageCount stays 2 because the guard pushed the sign-in over home. Nothing is stored and the
// guarded action does not run.
TEST_F(SignInScreenTest, ARejectedSignInShowsTheServerTextAndKeepsEverything) {
    Harness h(server, QStringLiteral("/home"));
    int actions = 0;
    AuthGuard::guard(h.navigator->currentPage(), *h.container, [&actions] { ++actions; });
    h.settle();
    h.fill(QStringLiteral("salma@example.com"), QStringLiteral("wrong-pass"));
    h.tick();
    h.type(h.screen()->platformCodeField(), QStringLiteral("XY-12"));

    ASSERT_TRUE(h.loginAndWait());
    EXPECT_EQ(h.snackBarText(), QStringLiteral("These credentials do not match our records."));
    auto *bar = qobject_cast<SnackBarContent *>(h.host->currentQueuedMessage());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->background(), AppTheme::colors().error());
    // Still here, dialog gone, fields as typed, signed out, nothing stored.
    EXPECT_EQ(h.navigator->currentName(), "/sign_in");
    EXPECT_EQ(h.navigator->pageCount(), 2);
    EXPECT_EQ(h.screen()->emailField()->text(), QStringLiteral("salma@example.com"));
    EXPECT_EQ(h.screen()->passwordField()->text(), QStringLiteral("wrong-pass"));
    ASSERT_NE(h.screen()->platformCodeField(), nullptr);
    EXPECT_EQ(h.screen()->platformCodeField()->text(), QStringLiteral("XY-12"));
    EXPECT_FALSE(h.signedIn());
    EXPECT_TRUE(h.secure->entries().isEmpty());
    EXPECT_FALSE(h.preferences->containsKey(QStringLiteral("session")));
    EXPECT_EQ(actions, 0);

    // A second attempt may follow at once.
    server.reply("POST", "/api/v1/login", Reply::json(loginAnswer("tok-again")));
    // Without clearing, requestCount would already be above 0, and loginAndWait could return
    // before the second request begins.
    server.clearRequests();
    ASSERT_TRUE(h.loginAndWait());
    // The retry needs no retyping, and success now runs the guarded action once and pops back to
    // home.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(h.navigator->currentName(), "/home");
}

TEST_F(SignInScreenTest, TheLinksPushTheirRoutes) {
    Harness h(server, QStringLiteral("/sign_in"));
    // Each link pushes its route over the sign-in screen, giving 2 pages, and a pop returns to it;
    // neither sends a request.
    for (const auto &[button, route] : {std::pair{h.screen()->forgotPasswordButton(), "/forgetPassword"},
                                        std::pair{h.screen()->createAccountButton(), "/register"}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        h.settle();
        EXPECT_EQ(h.navigator->currentName(), route);
        EXPECT_EQ(h.navigator->pageCount(), 2);
        h.navigator->pop();
        h.settle();
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SignInScreenTest, ATapOutsideTheFieldsTakesTheFocusAway) {
    Harness h(server, QStringLiteral("/sign_in"));
    h.window->activateWindow();
    QApplication::setActiveWindow(h.window.get());
    QLineEdit *email = h.screen()->emailField()->lineEdit();
    email->setFocus();
    ASSERT_TRUE(email->hasFocus());
    // A click on the logo drops focus from the e-mail field without validating it, so no error
    // text appears.
    QTest::mouseClick(h.screen()->findChild<QWidget *>(QStringLiteral("logo")), Qt::LeftButton);
    EXPECT_FALSE(email->hasFocus());
    EXPECT_EQ(h.screen()->emailField()->errorText(), QString()); // nothing validated
}

// Every account the README offers signs in through the form against the demo
// backend; the README must list exactly these credentials, so a new or
// changed account there needs its row here.
TEST(ReadmeDemoAccounts, EachSignsInThroughTheForm) {
    using norvelanta::demo::DemoAccounts;
    // Strings are loaded here because this test has no fixture.
    AppLocalizations::load(QStringLiteral("en"));
    struct Account {
        const char *name;
        const char *email;
        const char *password;
        const char *platformCode; // null: signed in without a platform
        const char *platformTitle;
    };
    const Account accounts[] = {
        {"learner", DemoAccounts::learnerEmail, DemoAccounts::learnerPassword, nullptr, nullptr},
        {"physics platform", DemoAccounts::learnerEmail, DemoAccounts::learnerPassword,
         DemoAccounts::physicsPlatformCode, "Karim's Physics Platform"},
        {"math platform", DemoAccounts::learnerEmail, DemoAccounts::learnerPassword, DemoAccounts::mathPlatformCode,
         "Mona's Math Hub"},
        {"second learner", DemoAccounts::secondLearnerEmail, DemoAccounts::learnerPassword, nullptr, nullptr},
    };

    std::set<std::string> listed;
    {
        QFile readme(QStringLiteral(NORVELANTA_README));
        ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("### Demo accounts"));
        ASSERT_GE(start, 0);
        // The section runs from the heading to the next line that starts with '#'. When no later
        // heading exists, indexOf gives -1, the length comes out negative, and mid takes the rest
        // of the text.
        const QString section = text.mid(start, text.indexOf(QStringLiteral("\n#"), start + 1) - start);
        static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
        // Only table rows, meaning lines starting with '|', are scanned, and each backtick span in
        // them is collected: a row "| `a@b` | `pw` |" adds a@b and pw.
        for (const QString &line : section.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('|')))
                for (const QRegularExpressionMatch &m : code.globalMatch(line))
                    listed.insert(m.captured(1).toStdString());
    }
    // Sets drop the e-mail and password that several rows share. A value that is missing on either
    // side, or extra, makes the comparison fail.
    std::set<std::string> tested;
    for (const Account &a : accounts)
        for (const char *value : {a.email, a.password, a.platformCode})
            if (value != nullptr) tested.insert(value);
    EXPECT_EQ(listed, tested);

    Server server;
    // The demo backend's routes answer the sign-ins, not scripted replies.
    norvelanta::demo::registerAllRoutes(server);
    for (const Account &a : accounts) {
        SCOPED_TRACE(a.name);
        server.clearRequests();
        Harness h(server, QStringLiteral("/home"));
        h.navigator->go(QStringLiteral("/sign_in"));
        h.settle();
        ASSERT_NE(h.screen(), nullptr);
        h.fill(QString::fromLatin1(a.email), QString::fromLatin1(a.password));
        if (a.platformCode != nullptr) {
            h.tick();
            ASSERT_NE(h.screen()->platformCodeField(), nullptr);
            h.type(h.screen()->platformCodeField(), QString::fromLatin1(a.platformCode));
        }
        ASSERT_TRUE(h.loginAndWait());
        // On failure the message shows the snack-bar text and the e-mail error, to show why the
        // sign-in was refused.
        ASSERT_TRUE(h.signedIn()) << h.snackBarText().toStdString() << " "
                                  << h.screen()->emailField()->errorText().toStdString();
        EXPECT_EQ(h.navigator->currentName(), "/main");
        const User user = h.container->read(sessionNotifierProvider).authData->user;
        EXPECT_EQ(user.email, QString::fromLatin1(a.email));
        // Instructor info is expected only when a platform code was entered, and then its code and
        // title must match the row.
        if (a.platformCode == nullptr) {
            EXPECT_EQ(user.instructorInfo, std::nullopt);
        } else {
            ASSERT_TRUE(user.instructorInfo);
            EXPECT_EQ(user.instructorInfo->instructorCode, QString::fromLatin1(a.platformCode));
            EXPECT_EQ(user.instructorInfo->title, QString::fromUtf8(a.platformTitle));
        }
    }
}

} // namespace
