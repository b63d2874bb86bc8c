// Against a real Secret Service whose default collection is locked, with no
// prompt that could open it (the test's own keyring session, no display).
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "core/services/keychain_secure_store.h"
#include "support/accounts_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

// The bus name of the Secret Service and the object path of its "default" alias, which every D-Bus
// call in this file addresses.
const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kDefault = QStringLiteral("/org/freedesktop/secrets/aliases/default");

// Reads the collection's Locked property through the Properties interface. Any error reply, for
// example when no collection answers at the alias, counts as "not locked", so SetUp then writes
// and locks it itself.
bool defaultCollectionLocked()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kDefault, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage answer = QDBusConnection::sessionBus().call(get);
    return answer.type() == QDBusMessage::ReplyMessage
        && answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// Each test starts with the default collection locked. If SetUp had to lock it first, the
// collection also holds a "session_token" entry written by the store.
class LockedKeyring : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // The check on the service is not reached when the bus is not connected. With CI set to
        // "true", a missing keyring fails the test; elsewhere it skips. FAIL() returns from SetUp,
        // so GTEST_SKIP is not reached after it.
        if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService).value()) {
            const char *why = "no Secret Service on the session bus; ctest runs this through scripts/with-keyring";
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        // What a session of an earlier run left in the keyring; the keyring
        // stays locked for the rest of the run, which nothing here can open.
        if (!defaultCollectionLocked()) {
            // The write has to come before the lock: once the collection is locked, a write
            // through the store fails, as the first test checks.
            runTask(store.write(QStringLiteral("session_token"), QStringLiteral("tok-stored")));
            lock();
        }
    }

    // Locks the default collection, as a keyring is after a restart before
    // its password is given.
    static void lock()
    {
        // The alias is resolved to the collection's own object path first, and that path is what
        // Lock receives.
        const QDBusMessage resolved = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("ReadAlias"))
                                                                         << QStringLiteral("default"));
        ASSERT_EQ(resolved.type(), QDBusMessage::ReplyMessage) << resolved.errorMessage().toStdString();
        const QDBusObjectPath collection = resolved.arguments().constFirst().value<QDBusObjectPath>();
        QDBusMessage lockCall = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/secrets"),
                                                               QStringLiteral("org.freedesktop.Secret.Service"),
                                                               QStringLiteral("Lock"));
        // Lock takes a list of object paths, so the one collection is wrapped in a one-element
        // QList.
        lockCall << QVariant::fromValue(QList<QDBusObjectPath>{collection});
        const QDBusMessage locked = QDBusConnection::sessionBus().call(lockCall);
        ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();
        // A reply to Lock is not taken as proof; the Locked property is read back to confirm the
        // collection really closed.
        ASSERT_TRUE(defaultCollectionLocked());
    }

    // Used by SetUp for the seeding write and by the first test for its reads and write.
    KeychainSecureStore store{QStringLiteral("Norvelanta")};
};

// Not "not found": a caller must be able to tell a locked keyring from an
// empty one.
TEST_F(LockedKeyring, ReadsFailAsLockedAndWritesFail)
{
    // A stored key and a key never written must both throw the locked error, so the failure does
    // not depend on whether an entry exists. The write only has to throw the broader
    // SecureStoreError.
    EXPECT_THROW(runTask(store.read(QStringLiteral("session_token")), 30s), SecureStoreLockedError);
    EXPECT_THROW(runTask(store.read(QStringLiteral("never_written")), 30s), SecureStoreLockedError);
    EXPECT_THROW(runTask(store.write(QStringLiteral("session_token"), QStringLiteral("tok-new")), 30s),
                 SecureStoreError);
}

TEST_F(LockedKeyring, TheStartSaysSoInOneLineAndKeepsTheStoredSession)
{
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
    // A session record holding only a user. Its token would have to come from the locked keyring.
    const std::string record = nlohmann::ordered_json{{"user", accounts_test::userJson()}}.dump();
    ASSERT_TRUE(runTask(preferences->setString(QStringLiteral("session"), QString::fromStdString(record))));
    auto secure = std::make_shared<KeychainSecureStore>(QStringLiteral("Norvelanta"));
    AuthLocalImpl local(preferences, secure, std::make_shared<SessionTokenCopy>());

    LogCapture log;
    EXPECT_EQ(runTask(local.loadSession(), 30s), std::nullopt);
    // Counts the log lines that mention the lock. The expected 1 rules out both silence and a line
    // for each failed read.
    int locked = 0;
    for (const auto &m : log.messages())
        locked += m.text.contains(QStringLiteral("keyring is locked"));
    EXPECT_EQ(locked, 1);
    // The session entry in preferences is not erased because its token could not be read.
    EXPECT_TRUE(preferences->containsKey(QStringLiteral("session")));
}

// The token of a new sign-in cannot be kept: the server's session is ended
// with that token, so nothing stays open there.
TEST_F(LockedKeyring, ASignInWhoseTokenCannotBeStoredIsEndedOnTheServer)
{
    // The login answer carries the token "tok-unkept". The logout answer is an empty JSON object,
    // so the second request can succeed.
    Server server;
    server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer("tok-unkept")));
    server.reply("POST", "/api/v1/profile/logout", Reply::json("{}"));
    QTemporaryDir dir;
    // Points the repository at the fixture server, a fresh preferences file and the real keychain
    // store, which SetUp left locked.
    state::Container container({
        baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
        httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
        appRouterProvider.overrideWithValue(std::make_shared<norvelanta::test::RecordingRouter>()),
        preferencesStoreProvider.overrideWithValue(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))),
        secureStoreProvider.overrideWithValue(std::make_shared<KeychainSecureStore>(QStringLiteral("Norvelanta"))),
    });
    const LoginParams params{"salma@example.com", "pw-secret-9", std::nullopt, "dev", std::nullopt};

    // The login has to fail with ErrorHandler. Exactly two requests reach the server: the login,
    // then a logout that carries the token that could not be stored.
    EXPECT_THROW(runTask(container.read(authRepositoryProvider)->login(params), 30s), ErrorHandler);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/v1/profile/logout");
    EXPECT_EQ(requests[1].header("authorization"), "Bearer tok-unkept");
}

} // namespace
