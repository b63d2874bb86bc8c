/*
 * Checks that the landing screen, once built, moves on by itself. It goes to "/main" when the
 * onboarding flag is saved and to "/onboarding" otherwise, leaving one page.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "features/landing/presentation/landing_screen.h"
#include "support/run_task.h"
#include "support/startup_test_support.h"

namespace {

using namespace startup_test;

class LandingScreenTest : public ::testing::Test, public StartupFixture {};

TEST_F(LandingScreenTest, GoesOnAfterItsBuildToMainOrOnboarding) {
    for (bool seenBefore : {true, false}) {
        SCOPED_TRACE(seenBefore);
        // Each pass rebuilds everything and deletes the preferences file, so the flag from one
        // pass never carries into the next.
        navigator.reset();
        container.reset();
        QFile::remove(dir.filePath(QStringLiteral("preferences.json")));
        makeContainer(false);
        if (seenBefore) {
            // runTask waits for the flag to be written before the screen is opened.
            ASSERT_TRUE(norvelanta::test::runTask(preferences->setBool(QStringLiteral("onboarding_seen"), true)));
        }
        openNavigator(QStringLiteral("/landing"), {screenRoute<LandingScreen>(QStringLiteral("/landing"))});
        // Not inside the navigation that built it.
        EXPECT_EQ(navigator->currentName(), "/landing");
        ASSERT_TRUE(waitUntil([&] { return navigator->currentName() != "/landing"; }));
        EXPECT_EQ(navigator->currentName(), seenBefore ? "/main" : "/onboarding");
        // One page means the landing screen was replaced, not pushed over.
        EXPECT_EQ(navigator->pageCount(), 1);
    }
}

} // namespace
