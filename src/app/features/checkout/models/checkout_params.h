#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

#include "core/api/http_types.h"
#include "features/checkout/models/payment_slug.h"

// One order for a course. Optional fields are left out of both forms when
// absent; an empty text is still sent.
struct CheckoutParams {
    QString courseSlug;
    PaymentSlug paymentSlug = PaymentSlug::freePayment;
    std::optional<QString> receipt;  // the picked file's path
    std::optional<QString> coupon;
    std::optional<qint64> paymentMethodId;
    std::optional<QString> mobileWalletNumber;

    // The keys in field order, the receipt as its path.
    nlohmann::ordered_json toJson() const;
    // The form that is sent: the text parts, then the receipt as the file
    // part "receipt" (its own name, the type of its extension). The file is
    // read when the request goes out.
    MultipartForm toFormData() const;
};
