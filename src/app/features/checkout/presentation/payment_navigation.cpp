/*
 * Maps a payment page address to an outcome by plain substring checks; success is tested first, so
 * an address holding both marks counts as paid.
 */
#include "features/checkout/presentation/payment_navigation.h"

PaymentNavigation paymentNavigationFor(const QString &address)
{
    if (address.contains(QStringLiteral("/success")))
        return PaymentNavigation::success;
    if (address.contains(QStringLiteral("/fail")))
        return PaymentNavigation::failure;
    return PaymentNavigation::proceed;
}

