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

} // namespace
