/*
 * Checks the desktop entry file named by DESKTOP_FILE against the service configuration: its file
 * name must be the app id plus .desktop, and it must launch the program with a %u argument and
 * declare the link scheme as a handled MIME type.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "core/services/device_services_config.h"

namespace {

TEST(DesktopEntryTest, IsNamedAfterTheAppIdAndHandlesTheScheme) {
    QFile file(QStringLiteral(DESKTOP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << DESKTOP_FILE;
    EXPECT_EQ(QFileInfo(file).fileName(), DeviceServicesConfig::appId() + QStringLiteral(".desktop"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=norvelanta %u")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=x-scheme-handler/") + DeviceServicesConfig::linkScheme() +
                               QLatin1Char(';')));
}

} // namespace
