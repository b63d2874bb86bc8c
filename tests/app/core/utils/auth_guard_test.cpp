/*
 * Tests AuthGuard::guard, which runs an action at once when the session is signed in. Otherwise it
 * opens the sign-in route and runs the action only after that route is popped with the result
 * true. Each test builds a state container with three overrides: a preferences store in a
 * temporary directory, an in-memory secure store and a FixedSession. It then builds a Navigator
 * over /main and /sign_in that starts at /main. The object passed as owner decides whether the
 * action may still run when sign-in finishes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/in_memory_secure_store.h"
#include "core/utils/auth_guard.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A session that starts signed in or out, whatever is stored.
class FixedSession : public SessionNotifier {
public:
    explicit FixedSession(bool signedIn) : m_signedIn(signedIn) {}
    SessionState build() override {
        SessionState state;
        // Being signed in means authData is set; leaving it unset gives a signed-out state.
        if (m_signedIn) state.authData = AuthData{QStringLiteral("token"), User{}};
        return state;
    }

private:
    bool m_signedIn;
};

class AuthGuardTest : public ::testing::Test {
protected:
    // The session provider override builds a FixedSession, so the session comes only from
    // signedIn. The lambda captures signedIn by value because the container calls it later.
    std::unique_ptr<state::Container> makeContainer(bool signedIn) {
        return std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(
                std::shared_ptr<PreferencesStore>(PreferencesStore::open(dir.filePath("preferences.json")))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            sessionNotifierProvider.overrideWith([signedIn] { return std::make_unique<FixedSession>(signedIn); }),
        });
    }

    // The container is built first because the Navigator is constructed from it.
    void open(bool signedIn) {
        container = makeContainer(signedIn);
        navigator = std::make_unique<Navigator>(
            *container, std::vector<AppRoute>{labelRoute("/main"), labelRoute("/sign_in")}, QStringLiteral("/main"));
    }

    // Members are destroyed in reverse order, so navigator goes before container and both before
    // dir, which holds the preferences file.
    QTemporaryDir dir;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<Navigator> navigator;
    QObject caller;
    int runs = 0;
    // Counts the runs of the guarded action, so each test can tell whether the guard called it and
    // how often.
    std::function<void()> action = [this] { ++runs; };
};

TEST_F(AuthGuardTest, ASignedInUserRunsTheActionAtOnce) {
    open(true);
    (void)AuthGuard::guard(&caller, *container, action);
    EXPECT_EQ(runs, 1);
    // No sign-in page was pushed, so the stack still holds only /main.
    EXPECT_EQ(navigator->pageCount(), 1);
}

TEST_F(AuthGuardTest, ASignedOutUserSignsInFirstAndTheActionRunsOnce) {
    open(false);
    (void)AuthGuard::guard(&caller, *container, action);
    EXPECT_EQ(navigator->currentName(), "/sign_in");
    EXPECT_EQ(runs, 0);
    // Popping the sign-in page with true is what lets the pending action run, exactly once.
    navigator->pop(true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(navigator->currentName(), "/main");
}

TEST_F(AuthGuardTest, AnythingButTrueFromSignInRunsNothing) {
    // Only the bool true counts. An empty any, false, the string "true" and the int 1 all close
    // sign-in without running the action.
    const std::any results[] = {std::any{}, false, QStringLiteral("true"), 1};
    open(false);
    for (const std::any &result : results) {
        (void)AuthGuard::guard(&caller, *container, action);
        ASSERT_EQ(navigator->currentName(), "/sign_in");
        navigator->pop(result);
        EXPECT_EQ(navigator->currentName(), "/main");
    }
    EXPECT_EQ(runs, 0);
}

TEST_F(AuthGuardTest, AnActionWhoseOwnerWentDoesNotRun) {
    open(false);
    auto owner = std::make_unique<QObject>();
    (void)AuthGuard::guard(owner.get(), *container, action);
    // The owner is deleted before sign-in completes, so the action must not run even though the
    // result is true.
    owner.reset();
    navigator->pop(true);
    EXPECT_EQ(runs, 0);
}

TEST_F(AuthGuardTest, AStackReplacedDuringSignInRunsNothing) {
    open(false);
    (void)AuthGuard::guard(&caller, *container, action);
    // Going to /main replaces the stack and drops the sign-in page without a result, so the action
    // never runs.
    navigator->go(QStringLiteral("/main"));
    EXPECT_EQ(runs, 0);
}

} // namespace
