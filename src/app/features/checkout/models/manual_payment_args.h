/*
 * Carries a course's slug, cover, name, total price and optional coupon code.
 */
#pragma once

#include <optional>

#include <QString>

// Argument of "/manual_payment".
struct ManualPaymentArgs {
    QString courseSlug;
    QString courseCover;
    QString courseName;
    double totalPrice = 0;
    std::optional<QString> couponCode;
};
