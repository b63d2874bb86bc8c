#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/services/preferences_service.h"
#include "core/services/preferences_store.h"
#include "support/run_task.h"

namespace {

TEST(PreferencesServiceTest, TheFlagIsFalseUntilSetAndSurvivesAReopen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    std::shared_ptr<PreferencesStore> store = PreferencesStore::open(path);
    PreferencesServiceImpl service(store);
    EXPECT_FALSE(service.isOnboardingSeen());
    // Written by something else as another type: not seen, and repaired.
    ASSERT_TRUE(norvelanta::test::runTask(store->setString(QStringLiteral("onboarding_seen"), QStringLiteral("yes"))));
    EXPECT_FALSE(service.isOnboardingSeen());
    norvelanta::test::runTask(service.setOnboardingSeen());
    EXPECT_TRUE(PreferencesServiceImpl(PreferencesStore::open(path)).isOnboardingSeen());
}

// A setting under way keeps neither the service nor the store: both can go
// before it is written (the store's writer finishes it), and the call ends
// with the write.
TEST(PreferencesServiceTest, ASettingUnderWayKeepsNoStoreAlive) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    std::shared_ptr<PreferencesStore> store = PreferencesStore::open(path);
    const std::weak_ptr<PreferencesStore> held = store;
    auto service = std::make_unique<PreferencesServiceImpl>(store);
    QCoro::Task<void> volume = service->setVideoVolume(40, true);
    QCoro::Task<void> onboarding = service->setOnboardingSeen();
    service.reset();
    store.reset();
    EXPECT_TRUE(held.expired());
    norvelanta::test::runTask(std::move(volume));
    norvelanta::test::runTask(std::move(onboarding));
    PreferencesServiceImpl reopened(PreferencesStore::open(path));
    EXPECT_EQ(reopened.videoVolume(), 40);
    EXPECT_TRUE(reopened.videoMuted());
    EXPECT_TRUE(reopened.isOnboardingSeen());
}

} // namespace
