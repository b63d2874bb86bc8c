/*
 * Checks that the installed version is the build's version string with any plus suffix dropped, so
 * "1.0.0+5" gives "1.0.0".
 */
#include <gtest/gtest.h>

#include "core/config/app_version.h"

namespace {

TEST(AppUpdateCheck, InstalledVersionIsTheProductVersionUpToThePlus) {
    EXPECT_EQ(AppVersion::installedFrom(QStringLiteral("1.0.0+5")), QStringLiteral("1.0.0"));
    EXPECT_EQ(AppVersion::installedFrom(QStringLiteral("2.1")), QStringLiteral("2.1"));
    EXPECT_EQ(AppVersion::installed(), AppVersion::installedFrom(QStringLiteral(NORVELANTA_VERSION)));
    EXPECT_FALSE(AppVersion::installed().contains(QLatin1Char('+')));
}

} // namespace
