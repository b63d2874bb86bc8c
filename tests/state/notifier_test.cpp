/*
 * Exercises the state layer's notifiers against a fake clock. It covers an action notifier whose
 * state follows its last action, the lifetime guard that keeps a resumed coroutine away from a
 * replaced or disposed notifier, an async notifier family keyed by a string, and overriding that
 * family with a subclass. Each test builds a Container with the FakeTime override, so sleeps
 * resume only when the test advances the clock and the order of published states is fixed. A
 * shared Journal counts builds and stale resumptions so the tests can see what happened inside
 * coroutines.
 */
#include <gtest/gtest.h>

#include <QString>

#include "state_test_support.h"

using namespace state;
using namespace std::chrono_literals;

namespace {

// Counters written from inside the notifier and its coroutines and read back by the tests.
struct Journal {
    int staleResumes = 0;
    int builds = 0;
};
// Kept alive, so one Journal serves the whole container and its counts accumulate across rebuilds
// and disposals of saveProvider.
const Provider<std::shared_ptr<Journal>> journalProvider([](Ref) { return std::make_shared<Journal>(); },
                                                          Disposal::KeepAlive);

// An action notifier: its state is the outcome of its last action.
class SaveNotifier : public Notifier<AsyncValue<QString>> {
public:
    // Counts each build; after one invalidate the test expects two, the first notifier and its
    // replacement.
    AsyncValue<QString> build() override {
        ++ref().read(journalProvider)->builds;
        return AsyncValue<QString>::data(QString());
    }

    // Publishes loading at once, then publishes the text after 500 ms of the container's clock,
    // unless the notifier that started the action is gone by then.
    QCoro::Task<> save(QString text) {
        // Taken before the await; the resumed coroutine checks it before touching this object
        // again.
        auto alive = lifetime();
        // Clock and journal are read up front, so the stale branch can still count without going
        // through ref().
        auto clock = ref().read(clockProvider);
        auto journal = ref().read(journalProvider);
        setState(AsyncValue<QString>::loading());
        co_await sleep(clock, 500ms);
        // A replaced or disposed notifier: only the shared journal is touched, and the current
        // notifier keeps the state its build gave it.
        if (!alive) {
            ++journal->staleResumes;
            co_return;
        }
        setState(AsyncValue<QString>::data(text));
    }
};
const NotifierProvider<SaveNotifier> saveProvider;

class Greeter : public AsyncNotifier<QString> {
public:
    explicit Greeter(QString name) : name_(std::move(name)) {}

protected:
    // name_ is copied before the await so the result does not read this object after resuming; the
    // value arrives only once the test advances 50 ms.
    QCoro::Task<QString> buildAsync() override {
        auto clock = ref().read(clockProvider);
        const QString name = name_;
        co_await sleep(clock, 50ms);
        co_return QStringLiteral("Welcome, ") + name;
    }

private:
    QString name_;
};
// One Greeter per QString key, whose greeting names that key.
const NotifierProviderFamily<QString, Greeter> greeterProvider;

} // namespace

TEST(Notifier, ActionPublishesLoadingThenData) {
    state_test::FakeTime time;
    Container c({time.override()});
    std::vector<bool> loading;
    // The listener records isLoading of every published state, so {true, false} means exactly one
    // loading state, then one data state.
    auto sub = c.listen(saveProvider, [&](auto, const AsyncValue<QString> &v) { loading.push_back(v.isLoading()); });
    // Kept in a variable so the task outlives this statement while the coroutine sleeps.
    auto task = c.notifier(saveProvider).save(QStringLiteral("draft"));
    // Advancing exactly the 500 ms of the sleep resumes save, which publishes the data state.
    time.clock->advance(500ms);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_EQ(c.read(saveProvider).value(), QStringLiteral("draft"));
}

TEST(Notifier, CoroutineOfADeadNotifierDoesNotTouchIt) {
    state_test::FakeTime time;
    Container c({time.override()});
    auto journal = c.read(journalProvider);
    auto sub = c.listen(saveProvider, [](auto, auto &) {});
    auto task = c.notifier(saveProvider).save(QStringLiteral("lost"));

    c.invalidate(saveProvider); // a new notifier replaces the saving one
    // The original notifier and its replacement.
    EXPECT_EQ(journal->builds, 2);
    // The old coroutine resumes now, finds its lifetime gone and counts one stale resume.
    time.clock->advance(500ms);
    EXPECT_EQ(journal->staleResumes, 1);
    // The replacement's empty data stays, not the text the dead notifier was saving.
    EXPECT_EQ(c.read(saveProvider).value(), QString());

    // The same after the provider is disposed altogether.
    auto second = c.notifier(saveProvider).save(QStringLiteral("gone"));
    // Dropping the only listener lets the provider be disposed; flushDisposals carries that out at
    // once.
    sub.reset();
    c.flushDisposals();
    EXPECT_FALSE(c.exists(saveProvider));
    time.clock->advance(500ms);
    EXPECT_EQ(journal->staleResumes, 2);
}

TEST(Notifier, AsyncNotifierFamilyBuildsPerKey) {
    state_test::FakeTime time;
    Container c({time.override()});
    // Two keys are listened to at once; each builds its own Greeter, and one 50 ms advance
    // resolves both.
    auto a = c.listen(greeterProvider(QStringLiteral("Huda")), [](auto, auto &) {});
    auto b = c.listen(greeterProvider(QStringLiteral("Karim")), [](auto, auto &) {});
    EXPECT_TRUE(c.read(greeterProvider(QStringLiteral("Huda"))).isLoading());
    time.clock->advance(50ms);
    EXPECT_EQ(c.read(greeterProvider(QStringLiteral("Huda"))).value(), QStringLiteral("Welcome, Huda"));
    EXPECT_EQ(c.read(greeterProvider(QStringLiteral("Karim"))).value(), QStringLiteral("Welcome, Karim"));

    // The rebuild keeps the previous value, so the state is refreshing and still carries the old
    // greeting until the new sleep ends.
    c.invalidate(greeterProvider(QStringLiteral("Huda")));
    auto refreshing = c.read(greeterProvider(QStringLiteral("Huda")));
    EXPECT_TRUE(refreshing.isRefreshing());
    EXPECT_EQ(*refreshing.valueOrNull(), QStringLiteral("Welcome, Huda"));
    time.clock->advance(50ms);
    EXPECT_TRUE(c.read(greeterProvider(QStringLiteral("Huda"))).isData());
}

TEST(Notifier, OverrideSwapsInAFake) {
    // The name is fixed, so the greeting proves the override was used whatever the key.
    struct FakeGreeter : Greeter {
        FakeGreeter() : Greeter(QStringLiteral("fake")) {}
    };
    state_test::FakeTime time;
    Container c({time.override(), greeterProvider.overrideWith([](const QString &) {
                     return std::make_unique<FakeGreeter>();
                 })});
    auto sub = c.listen(greeterProvider(QStringLiteral("Huda")), [](auto, auto &) {});
    time.clock->advance(50ms);
    EXPECT_EQ(c.read(greeterProvider(QStringLiteral("Huda"))).value(), QStringLiteral("Welcome, fake"));
}
