#include <gtest/gtest.h>

#include "core/services/link_client.h"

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

} // namespace
