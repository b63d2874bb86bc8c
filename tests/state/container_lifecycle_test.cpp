/*
 * Checks when a Container builds and disposes provider state: auto-disposed state lives while it
 * has listeners and goes on a later event-loop turn or flushDisposals, KeepAlive state stays, and
 * destroying the container disposes everything. Builds and disposals are counted in a Counters
 * object, read first in most tests so it exists before anything is counted. Further tests cover
 * family keys compared by value, subscriptions outliving their listener or container, a listener
 * removed during notification, and a build that throws.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "state/state.h"

using namespace state;

namespace {

struct Counters {
    int builds = 0;
    int disposals = 0;
};

// Each provider under test records into a Counters provided by a kept-alive
// provider, so nothing global is mutated.
const Provider<std::shared_ptr<Counters>> countersProvider([](Ref) { return std::make_shared<Counters>(); },
                                                            Disposal::KeepAlive);

// Default disposal; each build and each dispose bumps the shared counters, and 42 only lets reads
// be checked.
const Provider<int> autoDisposed([](Ref ref) {
    auto counters = ref.read(countersProvider);
    ++counters->builds;
    ref.onDispose([counters] { ++counters->disposals; });
    return 42;
});

// Same counting as autoDisposed, but KeepAlive and value 7.
const Provider<int> keptAlive(
    [](Ref ref) {
        auto counters = ref.read(countersProvider);
        ++counters->builds;
        ref.onDispose([counters] { ++counters->disposals; });
        return 7;
    },
    Disposal::KeepAlive);

// Counts one build per distinct family member and returns a text built from the name.
const ProviderFamily<QString, QString> greeting([](Ref ref, const QString &name) {
    ++ref.read(countersProvider)->builds;
    return QStringLiteral("hello ") + name;
});

// The defaulted operator== compares both id and kind, so keys differing in either field are
// separate family members in the tests below.
struct Key {
    int id;
    QString kind;
    bool operator==(const Key &) const = default;
};
const ProviderFamily<Key, int> byRecord([](Ref ref, const Key &key) {
    ++ref.read(countersProvider)->builds;
    return key.id * 10;
});

} // namespace

TEST(ContainerLifecycle, AutoDisposedStateGoesOnlyAfterItsLastListener) {
    Container c;
    // KeepAlive, so the counters outlive every disposal counted below.
    auto counters = c.read(countersProvider);
    auto first = c.listen<int>(autoDisposed, [](const int *, const int &) {});
    auto second = c.listen<int>(autoDisposed, [](const int *, const int &) {});
    // Two listeners share one build.
    EXPECT_EQ(counters->builds, 1);

    // After the first reset, a flush and an event-loop turn still leave the state, since the
    // second listener remains.
    first.reset();
    c.flushDisposals();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.exists(autoDisposed));
    EXPECT_EQ(counters->disposals, 0);

    second.reset();
    // Disposal waits for the event loop, so a listener swapped within one
    // turn keeps the state.
    EXPECT_TRUE(c.exists(autoDisposed));
    // One event-loop turn runs the pending disposal.
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.exists(autoDisposed));
    EXPECT_EQ(counters->disposals, 1);

    // A new listener after disposal triggers a second build.
    auto again = c.listen<int>(autoDisposed, [](const int *, const int &) {});
    EXPECT_EQ(counters->builds, 2);
}

TEST(ContainerLifecycle, ListenerReturningWithinTheSameTurnKeepsTheState) {
    Container c;
    auto counters = c.read(countersProvider);
    auto first = c.listen<int>(autoDisposed, [](const int *, const int &) {});
    // Resetting and relistening before any flush cancels the pending disposal, so builds stays 1
    // and disposals 0.
    first.reset();
    auto second = c.listen<int>(autoDisposed, [](const int *, const int &) {});
    c.flushDisposals();
    EXPECT_TRUE(c.exists(autoDisposed));
    EXPECT_EQ(counters->builds, 1);
    EXPECT_EQ(counters->disposals, 0);
}

TEST(ContainerLifecycle, ReadWithoutListenersIsDisposedButKeepAliveSurvives) {
    Container c;
    auto counters = c.read(countersProvider);
    // A plain read builds autoDisposed with no listener, so the next flush removes it; keptAlive
    // survives losing its listener, leaving disposals at 1.
    EXPECT_EQ(c.read(autoDisposed), 42);
    EXPECT_EQ(c.read(keptAlive), 7);
    {
        auto sub = c.listen<int>(keptAlive, [](const int *, const int &) {});
    }
    c.flushDisposals();
    EXPECT_FALSE(c.exists(autoDisposed));
    EXPECT_TRUE(c.exists(keptAlive));
    EXPECT_EQ(counters->disposals, 1);
}

TEST(ContainerLifecycle, ContainerDestructionDisposesEverythingAndOutlivingSubscriptionsAreHarmless) {
    auto counters = std::make_shared<Counters>();
    Subscription outliving;
    {
        // The override hands the container a Counters owned by the test, so the counts survive the
        // container.
        Container c({countersProvider.overrideWithValue(counters)});
        outliving = c.listen<int>(autoDisposed, [](const int *, const int &) {});
        (void)c.read(keptAlive);
    }
    // Both go: autoDisposed despite its live listener, and keptAlive.
    EXPECT_EQ(counters->disposals, 2);
    EXPECT_FALSE(outliving.active());
    outliving.reset(); // must not touch the destroyed container
}

TEST(ContainerLifecycle, FamilyKeysAreComparedByValue) {
    Container c;
    auto counters = c.read(countersProvider);
    auto a = c.listen<QString>(greeting(QStringLiteral("ali")), [](auto, auto &) {});
    auto b = c.listen<QString>(greeting(QStringLiteral("sara")), [](auto, auto &) {});
    // A separately built QString with the same text reaches the existing "ali" member, so builds
    // stays 2.
    auto a2 = c.listen<QString>(greeting(QString::fromUtf8("ali")), [](auto, auto &) {});
    EXPECT_EQ(counters->builds, 2);
    EXPECT_EQ(c.read(greeting(QStringLiteral("sara"))), QStringLiteral("hello sara"));

    // r1 and r2 share one build; r3 differs only in kind, so builds rises to 4.
    auto r1 = c.listen<int>(byRecord(Key{1, "course"}), [](auto, auto &) {});
    auto r2 = c.listen<int>(byRecord(Key{1, "course"}), [](auto, auto &) {});
    auto r3 = c.listen<int>(byRecord(Key{1, "lesson"}), [](auto, auto &) {});
    EXPECT_EQ(counters->builds, 4);

    // Members are disposed one by one.
    b.reset();
    c.flushDisposals();
    EXPECT_FALSE(c.exists(greeting(QStringLiteral("sara"))));
    EXPECT_TRUE(c.exists(greeting(QStringLiteral("ali"))));
}

TEST(ContainerLifecycle, DestroyedSubscriberIsNeverCalled) {
    struct Counter : Notifier<int> {
        int build() override { return 0; }
        void increment() { setState(state() + 1); }
    };
    // KeepAlive keeps the count when the subscriber goes, so the second increment reads 2.
    const NotifierProvider<Counter> counter(Disposal::KeepAlive);

    Container c;
    int calls = 0;
    struct Screen {
        Subscription sub;
    };
    auto screen = std::make_unique<Screen>();
    screen->sub = c.listen<int>(counter, [&calls](const int *, const int &) { ++calls; });
    c.notifier(counter).increment();
    EXPECT_EQ(calls, 1);

    // Destroying Screen destroys its Subscription; the next increment must not reach the captured
    // calls.
    screen.reset();
    c.notifier(counter).increment();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.read(counter), 2);
}

TEST(ContainerLifecycle, ListenerRemovedByAnEarlierListenerDuringNotificationIsNotCalled) {
    struct Counter : Notifier<int> {
        int build() override { return 0; }
        void increment() { setState(state() + 1); }
    };
    const NotifierProvider<Counter> counter(Disposal::KeepAlive);
    Container c;
    Subscription second;
    int secondCalls = 0;
    // first resets second while the first increment is being delivered; the test expects second to
    // be skipped in that same round.
    auto first = c.listen<int>(counter, [&](const int *, const int &) { second.reset(); });
    second = c.listen<int>(counter, [&](const int *, const int &) { ++secondCalls; });
    c.notifier(counter).increment();
    EXPECT_EQ(secondCalls, 0);
}

TEST(ContainerLifecycle, FailingBuildReachesTheReaderAndLeavesNothingBehind) {
    // The exception reaches read's caller and no state is left; in another container,
    // overrideWithValue(5) makes the read give 5 instead.
    const Provider<int> failing([](Ref) -> int { throw std::runtime_error("not configured"); });
    Container c;
    EXPECT_THROW((void)c.read(failing), std::runtime_error);
    EXPECT_FALSE(c.exists(failing));
    Container overridden({failing.overrideWithValue(5)});
    EXPECT_EQ(overridden.read(failing), 5);
}
