/*
 * Tests the stored session behind authLocalProvider: the user record goes to the preferences store
 * under "session" and the token to the secure store under "session_token". Each fixture builds a
 * container over a shared Stores bundle. restart() swaps in a reopened preferences store and a new
 * container, so a later loadSession() sees only what an earlier run persisted. The tests drive
 * save, load, update and clear, and inject secure-store failures with failNext(). They hold secure
 * reads with a wrapper and a fake clock to reach the read bound, and feed corrupt records through
 * a parameterized table, checking both stores and the captured log.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/features/auth/auth_test_support.h"
#include "core/models/json_read.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/clock_provider.h"
#include "support/held_secure_store.h"
#include "support/hostile_json.h"
#include "support/wait_until.h"
#include "support/log_capture.h"
#include "support/run_task.h"

using auth_test::Json;
using auth_test::Stores;
using norvelanta::test::runTask;

namespace {

// Searched for in the raw preferences file and in every captured log message, so any leak of the
// token shows up as a substring match.
const QString kStoredToken = QStringLiteral("tok-5e1f0c2a9b");

// Reads the preferences file as raw text, bypassing PreferencesStore, so the token is found under
// any key or format; a file that cannot be opened yields an empty QString, on which contains()
// checks pass.
QString fileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Parses the "session" preference as JSON; when the key is absent the result is a default Json,
// which compares unequal to any stored object.
Json storedRecord(const PreferencesStore &preferences) {
    const auto text = preferences.getString(QStringLiteral("session"));
    return text ? Json::parse(text->toStdString()) : Json();
}

// Serves both ways: finding an expected warning, and, negated, proving the token reached no log
// line.
bool anyMessageContains(const LogCapture &log, const QString &needle) {
    for (const auto &m : log.messages())
        if (m.text.contains(needle)) return true;
    return false;
}

class AuthLocalTest : public ::testing::Test {
protected:
    // Reads the provider on each call, so after restart() or a disposal the test gets whatever
    // instance the current container builds.
    std::shared_ptr<AuthLocal> local() { return container->read(authLocalProvider); }

    // A new run over what the last one left on disk and in the secure store.
    void restart() {
        // stores.preferences is replaced before the container is rebuilt, so the new container is
        // built from the reopened store while the secure store carries over unchanged.
        stores.preferences = stores.reopened();
        container = stores.container();
    }

    Stores stores;
    // Declared after stores, so it is initialized from an already-constructed Stores.
    std::unique_ptr<state::Container> container = stores.container();
};

TEST_F(AuthLocalTest, SessionSurvivesARestartWithTheTokenOnlyInTheSecureStore) {
    // With empty stores, both the load and the in-memory getter report signed out.
    EXPECT_EQ(runTask(local()->loadSession()), std::nullopt);
    EXPECT_EQ(local()->getSession(), std::nullopt);

    const AuthData session{kStoredToken, auth_test::user()};
    // saveSession splits the session, putting the user JSON into the preferences record and the
    // token into the secure store, and caches it for getSession.
    runTask(local()->saveSession(session));
    EXPECT_EQ(local()->getSession(), session);
    // The record holds only the user object, with no token key.
    EXPECT_EQ(storedRecord(*stores.preferences), Json({{"user", session.user.toJson()}}));
    EXPECT_EQ(stores.secure->entries().value(QStringLiteral("session_token")), kStoredToken);
    // The raw file text is checked too, so the token cannot be hiding in the file under some other
    // key.
    EXPECT_FALSE(fileText(stores.path).contains(kStoredToken));

    restart();
    EXPECT_EQ(local()->getSession(), std::nullopt) << "nothing is known before the start-up load";
    // loadSession rebuilds the session by joining the record's user with the secure store's token.
    EXPECT_EQ(runTask(local()->loadSession()), session);

    // The provider is auto-disposed; the token copy outlives it.
    container->flushDisposals();
    EXPECT_EQ(local()->getSession(), session);

    const User renamed = auth_test::user(QStringLiteral("Salma A."));
    // updateCurrentUser keeps the token and rewrites only the user part; the restart below shows
    // the new user was persisted.
    runTask(local()->updateCurrentUser(renamed));
    EXPECT_EQ(local()->getSession(), (AuthData{kStoredToken, renamed}));
    restart();
    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, renamed}));

    // clearSession empties memory, removes the record key and deletes the secure entry, leaving
    // nothing for the next load.
    runTask(local()->clearSession());
    EXPECT_EQ(local()->getSession(), std::nullopt);
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_TRUE(stores.secure->entries().isEmpty());
    restart();
    EXPECT_EQ(runTask(local()->loadSession()), std::nullopt);
}

TEST_F(AuthLocalTest, UpdatingTheUserWhileSignedOutWritesNothing) {
    // With no session in memory there is nothing to attach the user to, so neither store is
    // written.
    runTask(local()->updateCurrentUser(auth_test::user()));
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_TRUE(stores.secure->entries().isEmpty());
}

TEST_F(AuthLocalTest, RecordWithoutStoredTokenIsSignedOutAndKept) {
    // A record with a user but no token anywhere, as if only the secure entry had been lost.
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"),
                                  QString::fromStdString(Json({{"user", auth_test::userJson()}}).dump()))));
    // A missing token means signed out, but the record stays in place instead of being treated as
    // corrupt.
    EXPECT_EQ(runTask(local()->loadSession()), std::nullopt);
    EXPECT_TRUE(stores.preferences->containsKey(QStringLiteral("session")));
}

TEST_F(AuthLocalTest, UnreadableSecureStoreStartsSignedOutAndKeepsTheRecord) {
    runTask(local()->saveSession({kStoredToken, auth_test::user()}));
    restart();
    // Makes the next secure-store call fail, which here is the token read inside loadSession.
    stores.secure->failNext();
    EXPECT_EQ(runTask(local()->loadSession()), std::nullopt);
    // The failed read leaves both stores untouched, and that is what lets the next start below
    // sign in.
    EXPECT_TRUE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_EQ(stores.secure->entries().value(QStringLiteral("session_token")), kStoredToken);

    // Next start, with the store readable again, is signed in.
    restart();
    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, auth_test::user()}));
}

// A locked keyring asks for its password and keeps its caller waiting: the
// start goes on signed out past the bound, touching nothing stored, and the
// session signs in when the answer comes after all.
class HeldSecureStoreTest : public ::testing::Test {
protected:
    // The first run saves a session normally. The container is then rebuilt by hand so that its
    // secure store is the held wrapper and its clock is the fake one.
    void SetUp() override {
        container = stores.container();
        runTask(container->read(authLocalProvider)->saveSession({kStoredToken, auth_test::user()}));
        // The next run, whose secure store does not answer yet.
        stores.preferences = stores.reopened();
        // The held wrapper keeps reads waiting until release(); the FakeClock lets the test reach
        // kTokenReadBound without real waiting.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(stores.preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(held)),
            state::clockProvider.overrideWithValue(clock)});
    }

    // Reads the session notifier, not AuthLocal, so it shows whether a late token reached the
    // app-wide session state.
    std::optional<AuthData> signedIn() { return container->read(sessionNotifierProvider).authData; }

    Stores stores;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // Wraps stores.secure, so a released read answers with the token the first run saved; declared
    // after stores so that store already exists.
    std::shared_ptr<norvelanta::test::HeldSecureStore> held =
        std::make_shared<norvelanta::test::HeldSecureStore>(stores.secure);
    std::unique_ptr<state::Container> container;
};

TEST_F(HeldSecureStoreTest, TheStartGoesOnSignedOutAndALateAnswerSignsIn) {
    LogCapture log;
    auto loading = container->read(authLocalProvider)->loadSession();
    // Waits until loadSession has actually issued its token read, so the clock advance is measured
    // from a pending read.
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return held->waitingReads() == 1; }));
    // One millisecond short of the bound, the load must still be pending.
    clock->advance(AuthLocalImpl::kTokenReadBound - std::chrono::milliseconds(1));
    // Events are processed so that a timeout fired too early would have had the chance to complete
    // the load before isReady is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(loading.isReady());

    // Reaching the bound exactly completes the load as signed out.
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(runTask(std::move(loading)), std::nullopt);
    EXPECT_EQ(signedIn(), std::nullopt);
    // The timeout removes nothing from either store.
    EXPECT_TRUE(stores.preferences->containsKey(QStringLiteral("session")));
    EXPECT_EQ(stores.secure->entries().value(QStringLiteral("session_token")), kStoredToken);
    EXPECT_TRUE(anyMessageContains(log, QStringLiteral("did not answer")));

    // The held read now answers, and the late token signs the notifier in without another
    // loadSession call.
    held->release();
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return signedIn().has_value(); }));
    EXPECT_EQ(signedIn(), (AuthData{kStoredToken, auth_test::user()}));
    // Neither the timeout warning nor the late sign-in writes the token into a log line.
    EXPECT_FALSE(anyMessageContains(log, kStoredToken));
}

TEST_F(HeldSecureStoreTest, ALateAnswerLeavesASessionStartedMeanwhile) {
    auto loading = container->read(authLocalProvider)->loadSession();
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return held->waitingReads() == 1; }));
    // Advancing by the whole bound at once times out the load, like the previous test's two steps.
    clock->advance(AuthLocalImpl::kTokenReadBound);
    EXPECT_EQ(runTask(std::move(loading)), std::nullopt);
    EXPECT_EQ(signedIn(), std::nullopt);

    // Someone signs in with another account before the keyring answers.
    const AuthData other{QStringLiteral("tok-other"), auth_test::user(QStringLiteral("Mona"))};
    runTask(container->read(authLocalProvider)->saveSession(other));
    // Saved and started the way the sign-in screen does it, so both storage and the notifier hold
    // the other account.
    container->notifier(sessionNotifierProvider).startSession(other);

    held->release();
    // The late answer carries the first account's token. Several event-loop turns let it arrive,
    // and the checks below show it is dropped instead of replacing the newer session.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(signedIn(), other);
    // sessionToken reflects the newer save, so the late read did not write its token into
    // AuthLocal either.
    EXPECT_EQ(container->read(authLocalProvider)->sessionToken(), QStringLiteral("tok-other"));
}

TEST_F(AuthLocalTest, OldRecordHoldingTheTokenIsMovedToTheSecureStore) {
    // Old record layout: the token sits in the plain record beside the user.
    const Json old{{"token", kStoredToken.toStdString()}, {"user", auth_test::userJson()}};
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"), QString::fromStdString(old.dump()))));
    restart();

    // Loading an old record moves the token into the secure store and rewrites the record without
    // it.
    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, auth_test::user()}));
    EXPECT_EQ(storedRecord(*stores.preferences), Json({{"user", auth_test::userJson()}}));
    EXPECT_EQ(stores.secure->entries().value(QStringLiteral("session_token")), kStoredToken);
    EXPECT_FALSE(fileText(stores.path).contains(kStoredToken));

    restart();
    // The second load works from the moved layout alone.
    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, auth_test::user()}));
}

TEST_F(AuthLocalTest, OldRecordWhoseMoveFailsIsUsedAndKeptForTheNextStart) {
    const Json old{{"token", kStoredToken.toStdString()}, {"user", auth_test::userJson()}};
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"), QString::fromStdString(old.dump()))));
    restart();
    // Fails the secure write that the move needs.
    stores.secure->failNext();

    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, auth_test::user()}));
    // When the move fails, the old record is left unchanged as JSON, so the token is still there
    // for the next start.
    EXPECT_EQ(storedRecord(*stores.preferences), old);
    EXPECT_TRUE(stores.secure->entries().isEmpty());

    restart();
    // The next start, with a working store, completes the move and drops the token key.
    EXPECT_EQ(runTask(local()->loadSession()), (AuthData{kStoredToken, auth_test::user()}));
    EXPECT_FALSE(storedRecord(*stores.preferences).contains("token"));
}

TEST_F(AuthLocalTest, FailedSecureWriteOnSaveStoresNothing) {
    // A failed secure write makes saveSession throw, with nothing cached in memory and no record
    // written.
    stores.secure->failNext();
    EXPECT_THROW(runTask(local()->saveSession({kStoredToken, auth_test::user()})), SecureStoreError);
    EXPECT_EQ(local()->getSession(), std::nullopt);
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
}

TEST_F(AuthLocalTest, ClearingRemovesEverythingEvenWhenTheSecureStoreFails) {
    runTask(local()->saveSession({kStoredToken, auth_test::user()}));
    // Fails the removal of the secure entry; clearSession still clears memory and the record, yet
    // throws.
    stores.secure->failNext();
    EXPECT_THROW(runTask(local()->clearSession()), SecureStoreError);
    EXPECT_EQ(local()->getSession(), std::nullopt);
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
}

// One table row: a name used as the test suffix, and a writer that puts a bad "session" value into
// the preferences store.
struct CorruptCase {
    const char *name;
    std::function<void(PreferencesStore &)> store;
};

// gtest calls this to print a parameter in failure output, so a row shows as its name.
void PrintTo(const CorruptCase &c, std::ostream *os) { *os << c.name; }

class CorruptRecord : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptRecord, CountsAsSignedOutAndIsRemoved) {
    // Each case builds its own Stores, since this parameterized test does not use the fixture
    // above.
    Stores stores;
    GetParam().store(*stores.preferences);
    // A valid token sits in the secure store, so an empty secure store afterwards shows the load
    // removed it along with the corrupt record.
    runTask(stores.secure->write(QStringLiteral("session_token"), kStoredToken));
    auto container = stores.container();
    auto local = container->read(authLocalProvider);

    LogCapture log;
    EXPECT_EQ(runTask(local->loadSession()), std::nullopt);
    EXPECT_EQ(local->getSession(), std::nullopt);
    EXPECT_FALSE(stores.preferences->containsKey(QStringLiteral("session")));
    // Reopening from disk checks that the removal reached the file, not just the in-memory
    // preferences.
    EXPECT_FALSE(stores.reopened()->containsKey(QStringLiteral("session")));
    EXPECT_TRUE(stores.secure->entries().isEmpty());
    // At least one critical message in the named category is required, yet none may contain the
    // token, even in the NotJson row whose bad text holds it.
    EXPECT_GE(log.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
    EXPECT_FALSE(anyMessageContains(log, kStoredToken));
}

// Writes raw text under "session"; the write must succeed for the case to test how the load treats
// that text.
void setText(PreferencesStore &p, const std::string &text) {
    EXPECT_TRUE(runTask(p.setString(QStringLiteral("session"), QString::fromStdString(text))));
}

// Wraps a user object in an old-layout record with the token, so a row can fail on the user while
// a token is present.
Json withToken(Json user) { return Json{{"token", kStoredToken.toStdString()}, {"user", std::move(user)}}; }

// The last lambda turns each row's name into the test-name suffix. Each row breaks one rule:
// unparseable text, a wrong top-level type, missing or mistyped user fields, a non-text token, a
// number stored under the key, and nesting 20000 levels deep.
INSTANTIATE_TEST_SUITE_P(
    Table, CorruptRecord,
    ::testing::Values(
        CorruptCase{"NotJson", [](PreferencesStore &p) { setText(p, "{\"token\": \"" + kStoredToken.toStdString()); }},
        CorruptCase{"NotAnObject", [](PreferencesStore &p) { setText(p, "[1, 2]"); }},
        CorruptCase{"WithoutUser", [](PreferencesStore &p) { setText(p, "{}"); }},
        CorruptCase{"UserMissingImage",
                    [](PreferencesStore &p) {
                        Json user = auth_test::userJson();
                        user.erase("image");
                        setText(p, withToken(user).dump());
                    }},
        CorruptCase{"UserWithTextId",
                    [](PreferencesStore &p) {
                        Json user = auth_test::userJson();
                        // An id given as text instead of a number makes the record corrupt rather
                        // than being converted.
                        user["id"] = "7";
                        setText(p, Json({{"user", user}}).dump());
                    }},
        CorruptCase{"TokenNotText",
                    [](PreferencesStore &p) {
                        setText(p, Json({{"token", 5}, {"user", auth_test::userJson()}}).dump());
                    }},
        CorruptCase{"NotAPreferenceText",
                    [](PreferencesStore &p) { EXPECT_TRUE(runTask(p.setInt(QStringLiteral("session"), 3))); }},
        CorruptCase{"UserNestedTooDeep",
                    [](PreferencesStore &p) {
                        setText(p, R"({"user":)" + norvelanta::test::deepArray(20000) + "}");
                    }},
        CorruptCase{"TokenNestedTooDeep",
                    [](PreferencesStore &p) {
                        setText(p, R"({"token":)" + norvelanta::test::deepObject(20000) + R"(,"user":)" +
                                       auth_test::userJson().dump() + "}");
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AuthLocalLogging, NoTokenInAnyLogLine) {
    Stores stores;
    LogCapture log;
    {
        // Each inner scope destroys its container before the next step, so every load below runs
        // in a new container.
        auto container = stores.container();
        auto local = container->read(authLocalProvider);
        // The first save succeeds, so the failing save below is made over an existing session.
        runTask(local->saveSession({kStoredToken, auth_test::user()}));
        // Fails the next two secure-store calls: the write of the save and the removal of the
        // clear, both of which throw.
        stores.secure->failNext(2);
        EXPECT_THROW(runTask(local->saveSession({kStoredToken, auth_test::user()})), SecureStoreError);
        EXPECT_THROW(runTask(local->clearSession()), SecureStoreError);
    }
    // An old record whose move fails, then one that cannot be read.
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"),
                                  QString::fromStdString(withToken(auth_test::userJson()).dump()))));
    // Fails the token move during the load below.
    stores.secure->failNext();
    {
        auto container = stores.container();
        runTask(container->read(authLocalProvider)->loadSession());
    }
    Json bad = withToken(auth_test::userJson());
    // A user without an email makes the record corrupt, so this load removes it and logs the
    // failure.
    bad["user"].erase("email");
    ASSERT_TRUE(runTask(stores.preferences->setString(QStringLiteral("session"), QString::fromStdString(bad.dump()))));
    {
        auto container = stores.container();
        runTask(container->read(authLocalProvider)->loadSession());
    }
    EXPECT_GE(log.count(QtCriticalMsg, QStringLiteral("norvelanta")), 2) << "the failures are logged";
    EXPECT_FALSE(anyMessageContains(log, kStoredToken));
}

} // namespace
