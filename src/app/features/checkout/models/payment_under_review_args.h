#pragma once

#include <QString>

// Argument of "/payment_under_review". The payment cards join it with the
// checkout records.
struct PaymentUnderReviewArgs {
    QString message;
    QString courseSlug;
};
