#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "core/services/deep_link_handler.h"
#include "core/services/device_services_config.h"
#include "core/services/link_client.h"
#include "state/container.h"
#include "support/run_task.h"

namespace {

struct LaunchCase {
    const char *name;
    QStringList arguments;
    const char *link; // empty: none
};

void PrintTo(const LaunchCase &c, std::ostream *os) {
    *os << c.name;
}

class LaunchLinkTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchLinkTest, IsTheFirstArgumentWithTheScheme) {
    const std::optional<QUrl> link = LinkClient::firstLink(GetParam().arguments, QStringLiteral("norvelanta"));
    const QString expected = QString::fromUtf8(GetParam().link);
    if (expected.isEmpty())
        EXPECT_FALSE(link.has_value()) << link->toString().toStdString();
    else
        EXPECT_EQ(link.value_or(QUrl()).toString(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchLinkTest,
    ::testing::Values(LaunchCase{"None", {}, ""},
                      LaunchCase{"Link", {"norvelanta://course?slug=x"}, "norvelanta://course?slug=x"},
                      LaunchCase{"AfterOtherArguments",
                                 {"--verbose", "https://example.com", "norvelanta://a", "norvelanta://b"},
                                 "norvelanta://a"},
                      LaunchCase{"SchemeInCapitals", {"NORVELANTA://a"}, "norvelanta://a"},
                      LaunchCase{
                          "OtherSchemesOnly", {"https://example.com", "file:///etc/passwd", "norvelantax://a"}, ""},
                      LaunchCase{"Malformed", {"norvelanta://a b%zz"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeepLinkHandlerTest, KeepsTheLaunchLinkUntilClearedAndIgnoresLaterLinks) {
    state::Container c({launchArgumentsProvider.overrideWithValue({QStringLiteral("norvelanta://course?slug=x")})});
    std::shared_ptr<DeepLinkHandler> handler = c.read(deepLinkHandlerProvider);
    EXPECT_EQ(handler->pendingLink(), std::nullopt);
    norvelanta::test::runTask(handler->init());
    EXPECT_TRUE(handler->initialized());
    EXPECT_EQ(handler->pendingLink(), QUrl(QStringLiteral("norvelanta://course?slug=x")));

    // A second start's link reaches the stream and changes nothing.
    int streamed = 0;
    QObject::connect(c.read(linkClientProvider).get(), &LinkClient::linkReceived, [&](const QUrl &) { ++streamed; });
    c.read(linkClientProvider)->receiveArguments({QStringLiteral("norvelanta://other"), QStringLiteral("-x")});
    EXPECT_EQ(streamed, 1);
    EXPECT_EQ(handler->pendingLink(), QUrl(QStringLiteral("norvelanta://course?slug=x")));

    handler->handlePendingLink();
    EXPECT_EQ(handler->pendingLink(), std::nullopt);
}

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
