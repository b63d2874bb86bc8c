/*
 * Tests SessionNotifier, which holds the signed-in session and the progress of its logout, over a
 * state::Container whose store providers are replaced with in-memory stores. Most tests save a
 * session through authLocalProvider and start the notifier. They then start one of its coroutines
 * and check the state twice: once before the task is awaited and once after runTask drives it to
 * completion. This separates the synchronous part of each operation from its storage and network
 * part. A second fixture swaps in a scripted repository to inject logout and update failures, and
 * the last test checks how the real repository reports storage failures.
 */
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <stdexcept>

#include "app/features/auth/auth_test_support.h"
#include "core/api/error_handler.h"
#include "core/providers/api_providers.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/session_notifier.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"

using auth_test::Stores;
using norvelanta::test::runTask;
using namespace std::chrono_literals;

namespace {

// Captured log text is searched for this token, so the unreadable-record test can show the token
// never reaches a log.
const QString kSessionToken = QStringLiteral("tok-77aa55cc");

// A secure store that suspends before each operation, as the real one does,
// so that what happens before the first await can be seen.
class SlowSecureStore final : public SecureStore {
public:
    explicit SlowSecureStore(std::shared_ptr<InMemorySecureStore> inner) : m_inner(std::move(inner)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // The shared pointer is copied into the coroutine frame before the first suspension, so
        // the inner store is reached through a local rather than through the wrapper after it
        // resumes.
        auto inner = m_inner;
        // This sleep is the suspension point. Whatever a caller does before its first await on the
        // task happens before the inner store is touched, which lets tests observe state while a
        // write or remove is still pending.
        co_await QCoro::sleepFor(2ms);
        co_return co_await inner->read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override {
        auto inner = m_inner;
        co_await QCoro::sleepFor(2ms);
        co_await inner->write(key, value);
    }
    QCoro::Task<void> remove(QString key) override {
        auto inner = m_inner;
        co_await QCoro::sleepFor(2ms);
        co_await inner->remove(key);
    }

private:
    std::shared_ptr<InMemorySecureStore> m_inner;
};

// Scripts the repository's session half; the account calls are not used here.
class ScriptedRepository final : public AuthRepository {
public:
    // Each account call throws std::logic_error, so an unexpected use of the account half shows up
    // as an error instead of passing quietly.
    QCoro::Task<AuthResponse> login(LoginParams) override { throw std::logic_error("not used"); }
    QCoro::Task<MessageResponse> registerAccount(RegisterParams) override { throw std::logic_error("not used"); }
    QCoro::Task<MessageResponse> sendOTP(SendOtpParams) override { throw std::logic_error("not used"); }
    QCoro::Task<void> verifyOTP(OtpVerificationParams) override { throw std::logic_error("not used"); }
    QCoro::Task<void> resetPassword(ResetPasswordParams) override { throw std::logic_error("not used"); }
    QCoro::Task<void> changePassword(ChangePasswordParams) override { throw std::logic_error("not used"); }
    QCoro::Task<MessageResponse> deleteAccount(DeleteAccountParams) override { throw std::logic_error("not used"); }
    // Returns whatever the test put in session, so the notifier's first read sees a signed-in user
    // even though nothing was saved to the stores.
    std::optional<AuthData> getSession() const override { return session; }
    // Suspends first, then counts the call even when it is about to fail, so a retry test can
    // check how many attempts reached the repository.
    QCoro::Task<void> logout() override {
        co_await QCoro::sleepFor(2ms);
        ++logouts;
        if (logoutError) std::rethrow_exception(logoutError);
    }
    // Stores nothing; after suspending it fails with updateError if one is set, so any in-memory
    // change made before the await is still visible afterwards.
    QCoro::Task<void> updateCurrentUser(User) override {
        co_await QCoro::sleepFor(2ms);
        if (updateError) std::rethrow_exception(updateError);
    }

    // Returned by getSession; the derived fixture sets it before the container exists.
    std::optional<AuthData> session;
    // Null means logout succeeds; set to make every following logout fail until it is cleared
    // again.
    std::exception_ptr logoutError;
    std::exception_ptr updateError;
    int logouts = 0;
};

// The logout request goes to a loopback server that agrees.
class SessionNotifierTest : public ::testing::Test {
protected:
    // The loopback server answers logout with an empty JSON object. The secure store is wrapped in
    // SlowSecureStore so every operation is delayed, while stores.secure still exposes the
    // underlying entries for assertions. Overrides are only given at container construction, so
    // the container is built here.
    void SetUp() override {
        server.reply("POST", "/api/v1/profile/logout", norvelanta::fixture::Reply::json("{}"));
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            preferencesStoreProvider.overrideWithValue(stores.preferences),
            secureStoreProvider.overrideWithValue(std::make_shared<SlowSecureStore>(stores.secure))});
    }
    // Signs in through the store, as the sign-in flow does, then starts.
    void signIn() {
        // runTask finishes the save before startSession, so the stored record and the in-memory
        // state agree when each test begins.
        runTask(container->read(authLocalProvider)->saveSession(session));
        notifier().startSession(session);
    }
    SessionNotifier &notifier() { return container->notifier(sessionNotifierProvider); }
    // Returns the state by value, so tests read it again after every step rather than holding one
    // copy.
    SessionState current() { return container->read(sessionNotifierProvider); }

    norvelanta::fixture::Server server;
    Stores stores;
    std::unique_ptr<state::Container> container;
    // Built from the fixed token and the default test user; most expectations compare against this
    // value.
    const AuthData session{kSessionToken, auth_test::user()};
};

// The save happens before the provider is first read, and the state built on that read carries the
// stored session with logoutState already holding data. The second half uses a fresh container
// over empty stores: both loadSession and the notifier's first state give nullopt.
TEST_F(SessionNotifierTest, FirstStateIsTheStoredSession) {
    runTask(container->read(authLocalProvider)->saveSession(session));
    EXPECT_EQ(current(), (SessionState{session, state::AsyncValue<state::Unit>::data({})}));

    Stores empty;
    state::Container fresh({preferencesStoreProvider.overrideWithValue(empty.preferences),
                            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(empty.secure))});
    EXPECT_EQ(runTask(fresh.read(authLocalProvider)->loadSession()), std::nullopt);
    EXPECT_EQ(fresh.read(sessionNotifierProvider).authData, std::nullopt);
}

TEST_F(SessionNotifierTest, UnreadableRecordAtFirstReadStartsSignedOut) {
    runTask(container->read(authLocalProvider)->saveSession(session));
    // A correct record is saved and then only its preferences entry is overwritten with JSON of
    // the wrong shape, before the notifier is read for the first time.
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"), QStringLiteral("{\"user\": 5}"))));
    LogCapture log;
    EXPECT_EQ(current().authData, std::nullopt);
    for (const auto &m : log.messages()) EXPECT_FALSE(m.text.contains(kSessionToken));
}

// clearSessionData returns a task that has run only up to its first await. The in-memory session
// is already gone, but session_token is still in the secure store because SlowSecureStore has not
// reached it yet. After runTask, both stores are empty and logoutState holds data.
TEST_F(SessionNotifierTest, ClearSessionDataSignsOutBeforeAnythingIsAwaited) {
    signIn();
    auto task = notifier().clearSessionData();
    EXPECT_EQ(current().authData, std::nullopt);
    EXPECT_TRUE(stores.secure->entries().contains(QStringLiteral("session_token"))) << "still pending";
    runTask(std::move(task));
    EXPECT_TRUE(stores.secure->entries().isEmpty());
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_TRUE(current().logoutState.isData());
}

TEST_F(SessionNotifierTest, ClearSessionDataSwallowsStorageFailures) {
    signIn();
    // failNext makes the next secure-store operation fail; clearSessionData must absorb that
    // failure and still leave the state signed out.
    stores.secure->failNext();
    EXPECT_NO_THROW(runTask(notifier().clearSessionData()));
    EXPECT_EQ(current().authData, std::nullopt);
}

TEST_F(SessionNotifierTest, UpdateCurrentUserReplacesTheUserAtOnceAndInStorage) {
    signIn();
    const User renamed = auth_test::user(QStringLiteral("Salma A."));
    // The user is swapped in memory before the returned task is awaited, keeping the token;
    // storage holds the new user only after runTask.
    auto task = notifier().updateCurrentUser(renamed);
    EXPECT_EQ(current().authData, (AuthData{kSessionToken, renamed}));
    runTask(std::move(task));
    EXPECT_EQ(container->read(authLocalProvider)->getSession(), (AuthData{kSessionToken, renamed}));
}

// With no session, updateCurrentUser must neither create state nor write to either store.
TEST_F(SessionNotifierTest, UpdateCurrentUserWhileSignedOutWritesNothing) {
    ASSERT_EQ(current().authData, std::nullopt);
    runTask(notifier().updateCurrentUser(auth_test::user()));
    EXPECT_EQ(current().authData, std::nullopt);
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_TRUE(stores.secure->entries().isEmpty());
}

// listen records each new state. A logout must emit exactly two, in this order: loading with the
// session still present, then a default SessionState, meaning signed out and idle.
TEST_F(SessionNotifierTest, LogoutGoesThroughLoadingToSignedOut) {
    signIn();
    std::vector<SessionState> seen;
    auto sub = container->listen(sessionNotifierProvider,
                                 [&](const SessionState *, const SessionState &next) { seen.push_back(next); });
    runTask(notifier().logout());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].logoutState.isLoading());
    EXPECT_EQ(seen[0].authData, session);
    EXPECT_EQ(seen[1], SessionState{});
    EXPECT_TRUE(stores.secure->entries().isEmpty());
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
}

TEST_F(SessionNotifierTest, StartSessionKeepsLogoutState) {
    signIn();
    // The first secure-store step of the logout fails, so logoutState ends in error. startSession
    // then replaces authData only and leaves that error in place.
    stores.secure->failNext();  // the logout's clearing fails
    runTask(notifier().logout());
    ASSERT_TRUE(current().logoutState.isError());
    const AuthData other{QStringLiteral("tok-2"), auth_test::user(QStringLiteral("Other"))};
    notifier().startSession(other);
    EXPECT_EQ(current().authData, other);
    EXPECT_TRUE(current().logoutState.isError());
}

// No server and no base URL are set here; the repository override stands in for both network and
// session storage.
class SessionWithScriptedRepository : public SessionNotifierTest {
protected:
    void SetUp() override {
        repository = std::make_shared<ScriptedRepository>();
        // Set before the container is built and the notifier first read, so the initial state
        // equals this session.
        repository->session = session;
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(stores.preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(stores.secure)),
            authRepositoryProvider.overrideWithValue(std::static_pointer_cast<AuthRepository>(repository))});
    }
    std::shared_ptr<ScriptedRepository> repository;
};

// A failing logout does not throw to the caller. It keeps the session and stores the original
// exception in logoutState, where errorAs can recover its message. Clearing logoutError then lets
// a retry sign out; logouts equals 2 because both attempts reached the repository.
TEST_F(SessionWithScriptedRepository, FailedLogoutKeepsTheSessionAndCanBeRetried) {
    ASSERT_EQ(current().authData, session);
    repository->logoutError = std::make_exception_ptr(std::runtime_error("no network"));
    EXPECT_NO_THROW(runTask(notifier().logout()));
    EXPECT_EQ(current().authData, session);
    ASSERT_TRUE(current().logoutState.isError());
    EXPECT_STREQ(current().logoutState.errorAs<std::runtime_error>()->what(), "no network");

    repository->logoutError = nullptr;
    runTask(notifier().logout());
    EXPECT_EQ(current(), SessionState{});
    EXPECT_EQ(repository->logouts, 2);
}

// The logout is started and left at its first suspension in the loading state, and
// clearSessionData completes meanwhile. When the logout later fails, the session must stay
// cleared, while logoutState still records the error.
TEST_F(SessionWithScriptedRepository, ClearDuringAFailingLogoutIsNotUndone) {
    repository->logoutError = std::make_exception_ptr(std::runtime_error("server error"));
    auto logout = notifier().logout();
    EXPECT_TRUE(current().logoutState.isLoading());
    runTask(notifier().clearSessionData());
    runTask(std::move(logout));
    EXPECT_EQ(current().authData, std::nullopt);
    EXPECT_TRUE(current().logoutState.isError());
}

// The update error reaches the caller as std::runtime_error, but the user replaced in memory
// before the await is not rolled back.
TEST_F(SessionWithScriptedRepository, UpdateFailureReachesTheCallerAndTheMemoryChangeStays) {
    repository->updateError = std::make_exception_ptr(std::runtime_error("disk full"));
    const User renamed = auth_test::user(QStringLiteral("Salma A."));
    EXPECT_THROW(runTask(notifier().updateCurrentUser(renamed)), std::runtime_error);
    EXPECT_EQ(current().authData, (AuthData{kSessionToken, renamed}));
}

} // namespace

namespace {

// Uses the real repository over the real stores. Both a failing secure-store step during logout
// and a preferences record that is not JSON must surface as ErrorHandler carrying the same failure
// code.
TEST_F(SessionNotifierTest, RepositoryReportsStorageFailuresAsUnknownFailure) {
    runTask(container->read(authLocalProvider)->saveSession(session));

    // Read right before the call, as the notifiers do: a repository held
    // across turns of the loop outlives the interceptor it was made with.
    auto repository = container->read(authRepositoryProvider);
    // Armed only after the repository is read, so the failure hits the logout's storage work and
    // not the repository's construction.
    stores.secure->failNext();
    try {
        runTask(repository->logout());
        FAIL() << "expected the storage failure";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure().code, -7);
    }

    // A session is saved again and then only the preferences record is made unparsable. The
    // synchronous getSession must throw the failure instead of returning normally.
    runTask(container->read(authLocalProvider)->saveSession(session));
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"), QStringLiteral("not json"))));
    try {
        (void)repository->getSession();
        FAIL() << "expected the read failure";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure().code, -7);
    }
}

} // namespace
