/*
 * Pins two address rules of the checkout: paymentNavigationFor turns a whole address into success,
 * failure or proceed, and isWebLink decides whether an address may be shown as a page at all. Both
 * tests are tables run in a loop, with SCOPED_TRACE naming the address of any failing row.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "core/utils/web_link.h"
#include "features/checkout/presentation/payment_navigation.h"

namespace {

// The table expects a "/success" or "/fail" start anywhere in the address, query and fragment
// included, with success winning whichever comes first: "/fail/then/success" and
// "/success/then/fail" both give success, while "/Success" and "-success" give proceed.
TEST(PaymentNavigation, TheEndRuleReadsTheWholeAddressCaseSensitively)
{
    using N = PaymentNavigation;
    const struct {
        const char *address;
        N expected;
    } cases[] = {
        {"https://gw.example/pay/success?x", N::success},
        {"https://gw.example/pay/failed", N::failure},
        {"https://gw.example/pay/failure/3", N::failure},
        {"https://gw.example/fail/then/success", N::success},
        {"https://gw.example/success/then/fail", N::success},
        {"https://gw.example/Success", N::proceed},
        {"https://gw.example/pay/FAIL", N::proceed},
        {"https://gw.example/pay?next=/success", N::success},
        {"https://gw.example/pay#/fail", N::failure},
        {"https://gw.example/successful", N::success},
        {"https://gw.example/pay-success", N::proceed},  // no slash before it
        {"https://gw.example/pay", N::proceed},
        {"norvelanta://payment/success", N::success},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(paymentNavigationFor(QString::fromLatin1(c.address)), c.expected);
    }
}

TEST(PaymentNavigation, ThePageShowsOnlyWebAddressesWithAHost)
{
    const struct {
        const char *address;
        bool allowed;
    } cases[] = {
        {"https://gw.example/pay", true},
        {"http://127.0.0.1:8765/pay/invoice/1", true},
        {"HTTPS://GW.EXAMPLE/pay", true},
        {"https:///pay", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"gw.example/pay", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isWebLink(QUrl(QString::fromLatin1(c.address))), c.allowed);
    }
}

} // namespace
