/*
 * Tests AuthRepository against a local fixture HTTP server through accounts_test::Harness, which
 * wires the repository, session notifier, preferences and secure store into one container. A login
 * must persist the session before it returns. A failed login, whether from a bad body, an error
 * status or no network, must leave both stores empty and keep the password out of the log. When
 * the token cannot be stored, the repository ends the new server session with its own bearer, even
 * after the providers involved were disposed. Logout tests cover the bearer used, clearing
 * storage, a failed logout keeping state, and a slow logout not ending a newer session.
 */
#include <algorithm>

#include <QFuture>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorofuture.h>
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "support/accounts_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using accounts_test::Harness;
using accounts_test::Json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// Fields in LoginParams order: email, password, push token, device id, instructor code. The
// password is searched for in every log line of the failure test.
const LoginParams kLogin{"salma@example.com", "pw-secret-9", std::nullopt, "dev", std::nullopt};

// Builds expected AuthData for user id 7 from JSON, parsed through the same fromJson path a login
// answer takes.
AuthData authData(const std::string &token, const std::string &name = "Salma") {
    return AuthData::fromJson(Json{{"token", token}, {"user", accounts_test::userJson(7, name)}});
}

class AuthRepositoryTest : public ::testing::Test {
protected:
    // Signs in through the repository and the session, as the sign-in screen does.
    void signIn(const std::string &token, const std::string &name = "Salma") {
        // login only persists the session; startSession puts it in the notifier, so both steps are
        // needed to reach the signed-in state.
        server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer(token, name)));
        const AuthResponse response = runTask(h.repository()->login(kLogin));
        h.session().startSession(response.data);
    }

    Server server;
    // Declared after server, so it is given the running server's base URL.
    Harness h{server.baseUrl()};
};

TEST_F(AuthRepositoryTest, LoginStoresTheSessionBeforeItReturns) {
    server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer("tok-new")));
    const AuthResponse response = runTask(h.repository()->login(kLogin));
    EXPECT_EQ(response.message, QStringLiteral("Welcome back"));
    EXPECT_EQ(response.data, authData("tok-new"));
    // stored() already holds the session when login returns, so the save is awaited inside login.
    EXPECT_EQ(h.stored(), authData("tok-new"));
    EXPECT_EQ(h.secure->entries().value(QStringLiteral("session_token")), QStringLiteral("tok-new"));
    // The preferences record does not carry the token text.
    EXPECT_FALSE(h.preferences->getString(QStringLiteral("session"))->contains(QStringLiteral("tok-new")));
}

// Signed out, as the sign-in screen runs (a 401 while signed in would end
// that session through the interceptor).
TEST_F(AuthRepositoryTest, AFailedLoginStoresNothing) {
    Json noImage = accounts_test::userJson();
    noImage.erase("image");
    // A server started and stopped at once leaves a URL where nothing listens, for the no-network
    // row.
    Server closed;
    const std::string closedUrl = closed.baseUrl();
    closed.stop();

    struct Case {
        const char *name;
        std::optional<Reply> reply; // none: no network
        int code;
        QString message;
    };
    // Bodies that cannot be read as a login answer share one code, no network has another, and
    // HTTP errors keep their status; a message is only checked where a row gives one.
    const Case cases[] = {
        {"no data", Reply::json(R"({"message":"Welcome"})"), -7, {}},
        {"user without image",
         Reply::json(Json{{"message", "hi"}, {"data", {{"token", "t"}, {"user", noImage}}}}.dump()),
         -7,
         {}},
        {"data without token",
         Reply::json(Json{{"message", "hi"}, {"data", {{"user", accounts_test::userJson()}}}}.dump()),
         -7,
         {}},
        {"wrong credentials", Reply::json(R"({"message":"These credentials do not match our records."})", 401), 401,
         QStringLiteral("These credentials do not match our records.")},
        {"server failure", Reply::json(R"({"message":"Server Error"})", 500), 500, QStringLiteral("Server Error")},
        {"no network", std::nullopt, -6, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<AuthRepository> repository;
        std::unique_ptr<Harness> offline;
        if (c.reply) {
            server.reply("POST", "/api/v1/login", *c.reply);
            repository = h.repository();
        } else {
            offline = std::make_unique<Harness>(closedUrl, h); // same stores, no backend
            repository = offline->repository();
        }
        // A new capture for each case, so the password check below sees only this case's lines.
        LogCapture log;
        try {
            runTask(repository->login(kLogin));
            ADD_FAILURE() << "expected a failure";
        } catch (const ErrorHandler &error) {
            EXPECT_EQ(error.failure().code, c.code);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.failure().message, c.message);
            }
        }
        // Checked on h's stores even in the offline row, since the offline harness shares them.
        EXPECT_TRUE(h.storesAreEmpty());
        EXPECT_EQ(h.repository()->getSession(), std::nullopt);
        for (const auto &m : log.messages())
            EXPECT_FALSE(m.text.contains(QStringLiteral("pw-secret-9")));
    }
}

// The server opened a session the app cannot keep: it is ended there too,
// with its own token, and the sign-in fails as a storage failure would.
TEST_F(AuthRepositoryTest, ALoginWhoseTokenCannotBeStoredEndsThatSessionOnTheServer) {
    server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer("tok-unkept")));
    server.reply("POST", "/api/v1/profile/logout", Reply::json("{}"));
    // The login answer arrives, and then the token write fails.
    h.secure->failNext();
    EXPECT_THROW(runTask(h.repository()->login(kLogin)), ErrorHandler);

    const auto requests = server.requests();
    // Exactly the login and one logout, the logout carrying the unkept token as its bearer.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/v1/profile/logout");
    EXPECT_EQ(requests[1].header("authorization"), "Bearer tok-unkept");
    EXPECT_TRUE(h.storesAreEmpty());
    EXPECT_EQ(h.current(), SessionState{});

    // A logout the server refuses changes nothing of the outcome.
    server.clearRequests();
    server.reply("POST", "/api/v1/profile/logout", Reply::json(R"({"message":"no"})", 500));
    h.secure->failNext();
    EXPECT_THROW(runTask(h.repository()->login(kLogin)), ErrorHandler);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(h.storesAreEmpty());
}

// A keyring that cannot store the token (a locked one) answers on a later
// turn of the event loop, by when the providers the sign-in read have been
// disposed: the logout that ends the unkept session must still reach the
// server, with that session's token.
class RefusingWritesSecureStore final : public SecureStore {
public:
    // Starts the promise so its future stays pending until answer() finishes it.
    RefusingWritesSecureStore() { m_gate->start(); }
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    // The shared pointers are copied into the coroutine frame before suspending, keeping the gate
    // and counter alive across the wait independently of the store object.
    QCoro::Task<void> write(QString key, QString) override {
        const auto gate = m_gate;
        const auto pending = m_pending;
        ++*pending;
        QFuture<void> answered = gate->future();
        co_await answered;
        --*pending;
        // Every write fails once answer() is called, as a locked keyring would.
        throw SecureStoreError(QStringLiteral("secure store: could not write \"%1\": the keyring is locked").arg(key));
    }
    QCoro::Task<void> remove(QString) override { co_return; }

    int pendingWrites() const { return *m_pending; }
    void answer() { m_gate->finish(); }

private:
    std::shared_ptr<QPromise<void>> m_gate = std::make_shared<QPromise<void>>();
    std::shared_ptr<int> m_pending = std::make_shared<int>(0);
};

TEST(AuthRepositoryUnkeptSession, TheLogoutOfAnUnkeptSessionReachesTheServerAfterTheProvidersWent) {
    Server server;
    server.reply("POST", "/api/v1/login", Reply::json(accounts_test::loginAnswer("tok-unkept")));
    server.reply("POST", "/api/v1/profile/logout", Reply::json("{}"));
    QTemporaryDir dir;
    auto store = std::make_shared<RefusingWritesSecureStore>();
    // Built by hand, with no harness, so nothing else keeps the providers watched and they can be
    // disposed while the write waits.
    state::Container container({
        baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
        httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
        appRouterProvider.overrideWithValue(std::make_shared<norvelanta::test::RecordingRouter>()),
        preferencesStoreProvider.overrideWithValue(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))),
        secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(store)),
    });

    QCoro::Task<AuthResponse> login = container.read(authRepositoryProvider)->login(kLogin);
    // The login has its answer and is now waiting in the token write.
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return store->pendingWrites() == 1; }));
    QCoreApplication::sendPostedEvents();  // the disposal of the unwatched providers
    // Capture starts after the disposal, so only messages from the answer onward are checked.
    LogCapture log;
    store->answer();
    // The write then fails; the logout must still go out with the unkept token.
    EXPECT_THROW(runTask(std::move(login)), ErrorHandler);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/v1/profile/logout");
    EXPECT_EQ(requests[1].header("authorization"), "Bearer tok-unkept");
    // No log line may report that the server session could not be ended.
    for (const auto &m : log.messages())
        EXPECT_FALSE(m.text.contains(QStringLiteral("Could not end the session"))) << m.text.toStdString();
}

TEST_F(AuthRepositoryTest, LogoutEndsTheSessionWithItsBearerAndClearsBothStores) {
    signIn("tok-1");
    // A 204 with an empty body counts as a successful logout.
    server.reply("POST", "/api/v1/profile/logout", Reply::text("", 204));
    runTask(h.session().logout());
    EXPECT_EQ(server.lastRequest()->header("authorization"), "Bearer tok-1");
    EXPECT_EQ(h.current(), SessionState{});
    EXPECT_TRUE(h.storesAreEmpty());
    EXPECT_EQ(h.stored(), std::nullopt);
}

TEST_F(AuthRepositoryTest, AFailedLogoutKeepsTheSessionInMemoryAndStorage) {
    signIn("tok-1");
    server.reply("POST", "/api/v1/profile/logout", Reply::json(R"({"message":"Try later"})", 500));
    // logout does not throw; the failure is kept in logoutState as an ErrorHandler carrying the
    // status and the server's message.
    runTask(h.session().logout());
    const SessionState now = h.current();
    EXPECT_EQ(now.authData, authData("tok-1"));
    ASSERT_TRUE(now.logoutState.hasError());
    ASSERT_TRUE(now.logoutState.errorAs<ErrorHandler>());
    EXPECT_EQ(now.logoutState.errorAs<ErrorHandler>()->failure(), (Failure{500, QStringLiteral("Try later")}));
    // Storage keeps the session as well, so a retry still has its token.
    EXPECT_EQ(h.stored(), authData("tok-1"));
}

TEST_F(AuthRepositoryTest, ALateLogoutLeavesASessionStartedMeanwhile) {
    signIn("tok-a", "First");
    // The server holds this logout request until releaseStalled().
    server.reply("POST", "/api/v1/profile/logout", Reply::stalled("{}", 200));
    auto logout = h.session().logout();
    ASSERT_TRUE(h.current().logoutState.isLoading());
    // Waits until the server actually holds the request, so the second sign-in happens while it is
    // in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.stalledCount() == 1; }, 30000));

    signIn("tok-b", "Second");
    server.releaseStalled();
    runTask(std::move(logout));

    const auto requests = server.requests();
    const auto out = std::find_if(requests.begin(), requests.end(),
                                  [](const auto &r) { return r.path == "/api/v1/profile/logout"; });
    ASSERT_NE(out, requests.end());
    EXPECT_EQ(out->header("authorization"), "Bearer tok-a");
    // The first session's logout reached the server with its own bearer, but did not clear the
    // newer session from memory or storage.
    EXPECT_EQ(h.current(), (SessionState{authData("tok-b", "Second")}));
    EXPECT_EQ(h.stored(), authData("tok-b", "Second"));

    // The session the logout was made for still ends normally.
    server.reply("POST", "/api/v1/profile/logout", Reply::json("{}"));
    // A logout made for the current session still clears everything.
    runTask(h.session().logout());
    EXPECT_EQ(h.current(), SessionState{});
    EXPECT_TRUE(h.storesAreEmpty());
}

} // namespace
