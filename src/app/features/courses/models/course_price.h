#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <nlohmann/json.hpp>

// The price quote of a course for a checkout, with or without a coupon.
// Immutable and without equality, passed as std::shared_ptr<const CoursePrice>.
struct CoursePrice {
    double originalPrice = 0;
    double discountedPrice = 0;  // the amount taken off
    double taxValue = 0;
    std::optional<QString> couponCode;
    double totalPrice = 0;

    static std::shared_ptr<const CoursePrice> fromJson(const nlohmann::ordered_json &json);
};
