/*
 * Checks FutureProvider, whose builds are QCoro coroutines, through the AsyncValue states it
 * publishes: loading first, then data or an error. Every wait goes through sleep on the overridden
 * clockProvider, so FakeTime decides when each build resumes. Tests cover results from builds that
 * were invalidated or disposed before finishing, refresh versus reload, and an error that keeps
 * earlier data.
 */
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>
#include <vector>

#include "state_test_support.h"

using namespace state;
using namespace std::chrono_literals;

namespace {

struct Catalogue {
    int builds = 0;
    bool fail = false;
};
// Kept alive so its build count and fail flag carry across rebuilds of countProvider.
const Provider<std::shared_ptr<Catalogue>> catalogueProvider([](Ref) { return std::make_shared<Catalogue>(); },
                                                              Disposal::KeepAlive);

// Answers after 100 ms of fake time with the number of its build.
const FutureProvider<int> countProvider([](Ref ref) -> QCoro::Task<int> {
    auto catalogue = ref.read(catalogueProvider);
    auto clock = ref.read(clockProvider);
    // The number is taken before the wait, so a build later dropped still uses one up; that is why
    // the rebuild in InvalidateWhileInFlightDropsTheStaleResult answers 2.
    const int build = ++catalogue->builds;
    co_await sleep(clock, 100ms);
    // The flag is read after the wait, so setting it while a build sleeps still makes that build
    // fail.
    if (catalogue->fail) throw std::runtime_error("offline");
    co_return build;
});

// Holds a language code, "en" after build.
struct Language : Notifier<QString> {
    QString build() override { return QStringLiteral("en"); }
    void set(QString code) { setState(std::move(code)); }
};
const NotifierProvider<Language> languageProvider(Disposal::KeepAlive);

const FutureProvider<QString> titleProvider([](Ref ref) -> QCoro::Task<QString> {
    // Watching the language makes a new code restart this build, which the test expects to show as
    // a reload.
    const QString lang = ref.watch(languageProvider);
    auto clock = ref.read(clockProvider);
    co_await sleep(clock, 10ms);
    co_return lang == QStringLiteral("ar") ? QStringLiteral("الدورات") : QStringLiteral("Courses");
});

} // namespace

TEST(FutureProvider, LoadsThenHoldsData) {
    state_test::FakeTime time;
    Container c({time.override()});
    std::vector<AsyncValue<int>> seen;
    // Firing immediately delivers the initial loading state before time moves, so seen is never
    // empty.
    auto sub = c.listen(countProvider, [&](const AsyncValue<int> *, const AsyncValue<int> &v) { seen.push_back(v); },
                        true);
    EXPECT_TRUE(seen.back().isLoading());
    EXPECT_FALSE(seen.back().hasValue());
    time.clock->advance(100ms);
    ASSERT_TRUE(seen.back().isData());
    EXPECT_EQ(seen.back().value(), 1);
}

TEST(FutureProvider, InvalidateWhileInFlightDropsTheStaleResult) {
    state_test::FakeTime time;
    Container c({time.override()});
    std::vector<AsyncValue<int>> seen;
    auto sub = c.listen(countProvider, [&](const AsyncValue<int> *, const AsyncValue<int> &v) { seen.push_back(v); });
    // At 60 ms the first build is halfway through its 100 ms wait.
    time.clock->advance(60ms);
    c.invalidate(countProvider); // the first build is still waiting
    time.clock->advance(40ms);   // the first build's answer arrives now
    for (const auto &v : seen) {
        if (v.hasValue()) ADD_FAILURE() << "the first build's result was published";
    }
    // The second build began at 60 ms, so it answers at 160 ms, with 2.
    time.clock->advance(60ms);
    ASSERT_TRUE(c.read(countProvider).isData());
    EXPECT_EQ(c.read(countProvider).value(), 2);
}

TEST(FutureProvider, RefreshKeepsDataAndReloadIsToldApart) {
    state_test::FakeTime time;
    Container c({time.override()});
    auto sub = c.listen(titleProvider, [](auto, auto &) {});
    time.clock->advance(10ms);
    ASSERT_EQ(c.read(titleProvider).value(), QStringLiteral("Courses"));

    // A manual invalidate counts as a refresh: loading while still offering "Courses".
    c.invalidate(titleProvider);
    auto refreshing = c.read(titleProvider);
    EXPECT_TRUE(refreshing.isLoading());
    EXPECT_TRUE(refreshing.isRefreshing());
    EXPECT_FALSE(refreshing.isReloading());
    EXPECT_EQ(*refreshing.valueOrNull(), QStringLiteral("Courses"));
    time.clock->advance(10ms);

    // A watched dependency changing counts as a reload instead.
    c.notifier(languageProvider).set(QStringLiteral("ar"));
    auto reloading = c.read(titleProvider);
    EXPECT_TRUE(reloading.isReloading());
    EXPECT_FALSE(reloading.isRefreshing());
    time.clock->advance(10ms);
    EXPECT_EQ(c.read(titleProvider).value(), QStringLiteral("الدورات"));
}

TEST(FutureProvider, FailureBecomesErrorThatKeepsEarlierData) {
    state_test::FakeTime time;
    Container c({time.override()});
    auto sub = c.listen(countProvider, [](auto, auto &) {});
    time.clock->advance(100ms);
    // Through the shared Catalogue, the next build throws "offline" after its 100 ms.
    c.read(catalogueProvider)->fail = true;
    c.invalidate(countProvider);
    time.clock->advance(100ms);
    auto v = c.read(countProvider);
    EXPECT_TRUE(v.isError());
    EXPECT_FALSE(v.isLoading());
    // The error state still offers the earlier data 1 through valueOrNull, while value() throws.
    ASSERT_NE(v.valueOrNull(), nullptr);
    EXPECT_EQ(*v.valueOrNull(), 1);
    ASSERT_TRUE(v.errorAs<std::runtime_error>().has_value());
    EXPECT_STREQ(v.errorAs<std::runtime_error>()->what(), "offline");
    EXPECT_THROW((void)v.value(), std::runtime_error);
}

TEST(FutureProvider, ResultArrivingAfterDisposalIsDropped) {
    state_test::FakeTime time;
    Container c({time.override()});
    {
        auto sub = c.listen(countProvider, [](auto, auto &) {});
    }
    // The only listener is gone, so the flush disposes the member while its build still sleeps.
    c.flushDisposals();
    EXPECT_FALSE(c.exists(countProvider));
    time.clock->advance(100ms); // resumes the orphaned build; must not touch anything
    EXPECT_FALSE(c.exists(countProvider));
}
