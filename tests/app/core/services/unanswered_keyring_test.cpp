// Against a Secret Service that takes every call and never answers (a
// keyring whose prompt never shows): the test's own, on the private session
// bus this test runs in. Time runs on a fake clock.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/fcm_service.h"
#include "core/services/keychain_secure_store.h"
#include "core/services/messaging_platform.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "features/auth/presentation/login_notifier.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/accounts_test_support.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");

// Keeps every call it is sent and answers none.
class SilentSecretService final : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (refusing)
            connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("between cases")));
        else
            held.push_back(message);
        return true;
    }
    // Between cases what the keyring still sends is refused at once, so that
    // the next case sees only its own calls.
    bool refusing = false;
    // Once a case is done: the keyring's jobs run one at a time, so the one
    // left waiting would hold up the next case until the bus gives up on it.
    void release(const QDBusConnection &bus)
    {
        for (const QDBusMessage &message : held)
            bus.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("released by the test")));
        held.clear();
        refusing = true;
    }
    std::vector<QDBusMessage> held;
};

// The silent service, on a connection of its own that owns the name.
class SilentKeyring : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent-secrets")));
        ASSERT_TRUE(bus->isConnected()) << "no session bus; ctest runs this in dbus-run-session";
        ASSERT_FALSE(bus->interface()->isServiceRegistered(kSecrets).value()) << "a keyring already runs here";
        ASSERT_TRUE(bus->registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath));
        ASSERT_TRUE(bus->registerService(kSecrets));
    }
    void TearDown() override
    {
        bus->unregisterService(kSecrets);
        bus->unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("silent-secrets"));
    }

    // Once a call has reached the service.
    bool reached()
    {
        return waitUntil([&] { return !service.held.empty(); });
    }

    SilentSecretService service;
    std::unique_ptr<QDBusConnection> bus;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
};

struct Outcome {
    bool done = false;
    bool unavailable = false;
};

QCoro::Task<> record(std::function<QCoro::Task<>()> operation, std::shared_ptr<Outcome> outcome)
{
    try {
        QCoro::Task<> running = operation();
        co_await std::move(running);
    } catch (const SecureStoreUnavailableError &) {
        outcome->unavailable = true;
    } catch (...) {
    }
    outcome->done = true;
}

// Each operation waits the limit on the clock, not a moment less, then fails
// as "no keyring answers", with a line in the log saying so.
TEST_F(SilentKeyring, EveryOperationEndsAtTheTimeLimit)
{
    KeychainSecureStore store(QStringLiteral("Norvelanta"), clock);
    struct Case {
        const char *operation;
        std::function<QCoro::Task<>()> run;
    };
    const Case cases[] = {
        {"read",
         [&]() -> QCoro::Task<> {
             QCoro::Task<std::optional<QString>> reading = store.read(QStringLiteral("session_token"));
             (void)co_await std::move(reading);
         }},
        {"write", [&] { return store.write(QStringLiteral("session_token"), QStringLiteral("tok-1")); }},
        {"remove", [&] { return store.remove(QStringLiteral("session_token")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        LogCapture log;
        auto outcome = std::make_shared<Outcome>();
        service.refusing = false;
        (void)record(c.run, outcome);
        ASSERT_TRUE(reached());
        clock->advance(KeychainSecureStore::kTimeLimit - 1ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(outcome->done);
        clock->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        EXPECT_TRUE(outcome->unavailable);
        int lines = 0;
        for (const auto &m : log.messages())
            lines += m.text.contains(QStringLiteral("no keyring answered within 10000 ms to %1").arg(
                QLatin1String(c.operation)));
        EXPECT_EQ(lines, 1);
        service.release(*bus);
    }
}

// A keyring that refuses every call at once (no collection to keep the
// token in, a prompt that cannot show) is as good as none: the learner is
// told what would help, not "Unknown error".
TEST_F(SilentKeyring, AKeyringThatRefusesEveryCallCountsAsNoKeyring)
{
    KeychainSecureStore store(QStringLiteral("Norvelanta"), clock);
    service.refusing = true;
    auto outcome = std::make_shared<Outcome>();
    (void)record([&] { return store.write(QStringLiteral("session_token"), QStringLiteral("tok-1")); }, outcome);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->unavailable);
}

// A sign-in whose token no keyring keeps: after the limit the learner reads
// why and what would help, in the interface's language, on the form as it
// was; the session the server opened is ended with its token.
TEST_F(SilentKeyring, ASignInThatCannotBeKeptSaysWhyAndEndsTheServersSession)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        AppLocalizations::load(QString::fromLatin1(language));
        Server server;
        server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer("tok-unkept")));
        server.reply("POST", "/api/v1/profile/logout", Reply::json("{}"));
        QTemporaryDir dir;
        state::Container container({
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))),
            secureStoreProvider.overrideWithValue(
                std::static_pointer_cast<SecureStore>(std::make_shared<KeychainSecureStore>(QStringLiteral("Norvelanta"), clock))),
            state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock)),
            fcmServiceProvider.overrideWith([](state::Ref ref) {
                return std::make_shared<FCMService>(ref.container(), std::make_shared<DesktopMessagingPlatform>(),
                                                    nullptr);
            }),
        });
        QWidget window;
        window.resize(420, 800);
        std::vector<AppRoute> routes{
            labelRoute("/main"),
            {"/sign_in", "/sign_in", [](state::Container &c, const RouteRequest &) -> QWidget * { return new SignInScreen(c); }},
        };
        auto *navigator = new Navigator(container, std::move(routes), QStringLiteral("/sign_in"), &window);
        navigator->resize(window.size());
        auto *host = new SnackBarHost(&window, clock);
        window.show();
        navigator->finishTransitions();
        auto *screen = qobject_cast<SignInScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
        QTest::keyClicks(screen->emailField()->lineEdit(), QStringLiteral("salma@example.com"));
        QTest::keyClicks(screen->passwordField()->lineEdit(), QStringLiteral("pw-secret-9"));

        // What an earlier case left has had its answer by now.
        ASSERT_TRUE(waitUntil([&] { return QDBusConnection::sessionBus().isConnected(); }));
        service.refusing = false;
        LogCapture log;
        QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
        // The token is kept once the server's answer is in: the time limit
        // runs from there.
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &m : log.messages())
                if (m.text.contains(QStringLiteral("RESPONSE[200] => PATH: /api/v1/login"))) return true;
            return false;
        }));
        ASSERT_TRUE(reached());
        QCoreApplication::processEvents();
        clock->advance(KeychainSecureStore::kTimeLimit - 1ms);
        QCoreApplication::processEvents();
        EXPECT_TRUE(container.read(loginNotifierProvider).isLoading());
        EXPECT_EQ(server.requestCount(), 1u);
        clock->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return !container.read(loginNotifierProvider).isLoading() && server.requestCount() >= 2; }));
        QCoreApplication::processEvents();

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].path, "/api/v1/profile/logout");
        EXPECT_EQ(requests[1].header("authorization"), "Bearer tok-unkept");
        auto *bar = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), AppLocalizations::of(QString::fromLatin1(language)).errorsNoKeyringAnswered());
        EXPECT_FALSE(container.read(sessionNotifierProvider).authData.has_value());
        EXPECT_EQ(navigator->currentPage(), screen);
        EXPECT_EQ(screen->emailField()->text(), QStringLiteral("salma@example.com"));
        EXPECT_EQ(screen->passwordField()->text(), QStringLiteral("pw-secret-9"));
        EXPECT_TRUE(screen->loginButton()->isEnabled());
        service.release(*bus);
    }
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
