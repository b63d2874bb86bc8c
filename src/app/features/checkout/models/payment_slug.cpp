/*
 * Maps each payment way to the text the backend uses for it, and back; the reverse lookup runs
 * every value through toWire, so one switch holds both directions.
 */
#include "features/checkout/models/payment_slug.h"

QString toWire(PaymentSlug slug)
{
    switch (slug) {
    case PaymentSlug::manualTransfer:
        return QStringLiteral("manual_transfer");
    case PaymentSlug::fawaterak:
        return QStringLiteral("fawaterak");
    case PaymentSlug::freePayment:
        return QStringLiteral("free_payment");
    }
    return {};
}

std::optional<PaymentSlug> paymentSlugFromWire(const QString &wire)
{
    for (PaymentSlug slug : {PaymentSlug::manualTransfer, PaymentSlug::fawaterak, PaymentSlug::freePayment}) {
        if (toWire(slug) == wire)
            return slug;
    }
    return std::nullopt;
}
