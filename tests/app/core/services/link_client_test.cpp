/*
 * Parameterised tests for LinkClient::firstLink, which picks the first launch argument using a
 * given URL scheme. Each case pairs an argument list with the expected link, and an empty link
 * means none is expected.
 */
#include <gtest/gtest.h>

#include "core/services/link_client.h"

namespace {

struct LinkLaunchCase {
    const char *name;
    QStringList arguments;
    const char *link; // empty: none
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const LinkLaunchCase &c, std::ostream *os) {
    *os << c.name;
}

class LaunchLinkTest : public ::testing::TestWithParam<LinkLaunchCase> {};

TEST_P(LaunchLinkTest, IsTheFirstArgumentWithTheScheme) {
    const std::optional<QUrl> link = LinkClient::firstLink(GetParam().arguments, QStringLiteral("norvelanta"));
    const QString expected = QString::fromUtf8(GetParam().link);
    // The streamed message that dereferences the link is evaluated only when the expectation
    // fails, which is when a link is present.
    if (expected.isEmpty())
        EXPECT_FALSE(link.has_value()) << link->toString().toStdString();
    else
        EXPECT_EQ(link.value_or(QUrl()).toString(), expected);
}

// The cases show the scheme matches in any case and comes back lower-cased, a longer scheme
// sharing the prefix does not count, and a malformed link yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchLinkTest,
    ::testing::Values(LinkLaunchCase{"None", {}, ""},
                      LinkLaunchCase{"Link", {"norvelanta://course?slug=x"}, "norvelanta://course?slug=x"},
                      LinkLaunchCase{"AfterOtherArguments",
                                 {"--verbose", "https://example.com", "norvelanta://a", "norvelanta://b"},
                                 "norvelanta://a"},
                      LinkLaunchCase{"SchemeInCapitals", {"NORVELANTA://a"}, "norvelanta://a"},
                      LinkLaunchCase{
                          "OtherSchemesOnly", {"https://example.com", "file:///etc/passwd", "norvelantax://a"}, ""},
                      LinkLaunchCase{"Malformed", {"norvelanta://a b%zz"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
