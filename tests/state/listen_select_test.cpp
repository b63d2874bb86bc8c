/*
 * Checks listen, select and watch against one kept-alive ProfileNotifier: listeners fire only when
 * a value changes under operator==, select narrows that to a derived part, and watching providers
 * rebuild with their source and are released with their dependent. Listeners get a pointer to the
 * previous value, which is null on the immediate first call.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "state/state.h"

using namespace state;

namespace {

struct Profile {
    QString name;
    int points = 0;
    // Equality over name and points decides whether a set counts as a change.
    bool operator==(const Profile &) const = default;
};

struct ProfileNotifier : Notifier<Profile> {
    Profile build() override { return Profile{QStringLiteral("Mona"), 0}; }
    void set(Profile p) { setState(std::move(p)); }
};
// Each test's fresh Container starts it at Mona with 0 points.
const NotifierProvider<ProfileNotifier> profileProvider(Disposal::KeepAlive);

} // namespace

TEST(Listen, FiresOnlyOnChangedValuesWithPreviousAndNext) {
    Container c;
    std::vector<std::pair<int, int>> seen; // previous points (-1: none), next points
    auto sub = c.listen(profileProvider, [&](const Profile *prev, const Profile &next) {
        seen.emplace_back(prev ? prev->points : -1, next.points);
    });
    auto &n = c.notifier(profileProvider);
    // Equal sets are silent, so only 0→5 and 5→9 are recorded.
    n.set(Profile{QStringLiteral("Mona"), 0}); // equal: silent
    n.set(Profile{QStringLiteral("Mona"), 5});
    n.set(Profile{QStringLiteral("Mona"), 5}); // equal again
    n.set(Profile{QStringLiteral("Mona"), 9});
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 5}, {5, 9}}));
}

TEST(Listen, FireImmediatelyDeliversTheCurrentValueWithoutPrevious) {
    Container c;
    bool hadPrevious = true;
    QString name;
    auto sub = c.listen(
        profileProvider,
        [&](const Profile *prev, const Profile &next) {
            hadPrevious = prev != nullptr;
            name = next.name;
        },
        true);
    EXPECT_FALSE(hadPrevious);
    EXPECT_EQ(name, QStringLiteral("Mona"));
}

TEST(Select, FiresOnlyWhenTheSelectedPartChanges) {
    Container c;
    std::vector<QString> names;
    // Without the immediate first call every call follows a change, so prev must be non-null.
    auto sub = c.listen(profileProvider.select([](const Profile &p) { return p.name; }),
                        [&](const QString *prev, const QString &next) {
                            ASSERT_NE(prev, nullptr);
                            names.push_back(*prev + "->" + next);
                        });
    auto &n = c.notifier(profileProvider);
    // Points-only changes keep the name equal and fire nothing; only Mona→Omar does.
    n.set(Profile{QStringLiteral("Mona"), 3}); // points only
    n.set(Profile{QStringLiteral("Omar"), 3});
    n.set(Profile{QStringLiteral("Omar"), 4});
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Mona->Omar")}));
}

TEST(Watch, DependentRebuildsOnChangeAndOnlyOnSelectedChange) {
    int greetingBuilds = 0;
    // greeting watches only the selected name, while doubled watches the whole profile.
    const Provider<QString> greeting([&](Ref ref) {
        ++greetingBuilds;
        return QStringLiteral("Hi ") + ref.watch(profileProvider.select([](const Profile &p) { return p.name; }));
    });
    const Provider<int> doubled([](Ref ref) { return ref.watch(profileProvider).points * 2; });

    Container c;
    QString lastGreeting;
    auto g = c.listen(greeting, [&](const QString *, const QString &next) { lastGreeting = next; });
    auto d = c.listen(doubled, [](const int *, const int &) {});
    auto &n = c.notifier(profileProvider);

    // Points 0→21 rebuild doubled, giving 42, but not greeting, whose name is still Mona.
    n.set(Profile{QStringLiteral("Mona"), 21});
    EXPECT_EQ(c.read(doubled), 42);
    EXPECT_EQ(greetingBuilds, 1);

    // The name change rebuilds greeting a second time.
    n.set(Profile{QStringLiteral("Laila"), 21});
    EXPECT_EQ(lastGreeting, QStringLiteral("Hi Laila"));
    EXPECT_EQ(greetingBuilds, 2);
}

TEST(Watch, DependencyIsReleasedWithItsDependent) {
    int disposedSources = 0;
    const Provider<int> source([&](Ref ref) {
        ref.onDispose([&] { ++disposedSources; });
        return 1;
    });
    const Provider<int> dependent([&](Ref ref) { return ref.watch(source) + 1; });

    Container c;
    auto sub = c.listen(dependent, [](const int *, const int &) {});
    // While its dependent is listened to, the watched source must stay after a flush.
    c.flushDisposals();
    EXPECT_TRUE(c.exists(source));
    sub.reset();
    c.flushDisposals(); // the dependent goes, then what it watched
    c.flushDisposals();
    EXPECT_FALSE(c.exists(dependent));
    EXPECT_FALSE(c.exists(source));
    EXPECT_EQ(disposedSources, 1);
}
