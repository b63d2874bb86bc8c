#pragma once

#include <optional>

#include <QString>

#include "features/checkout/models/checkout_responses.h"

// Argument of "/payment_under_review": the order's message, the course to
// go back to, and what the order brought to pay with, when it did.
struct PaymentUnderReviewArgs {
    QString message;
    QString courseSlug;
    std::optional<Fawry> fawry;
    std::optional<Wallet> wallet;
};
