/*
 * Checks that CoursePrice::fromJson reads a full price quote into its numeric fields and coupon
 * text, reads a null coupon as std::nullopt, and throws JsonReadError when any one of the five
 * numeric keys is missing.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "features/courses/models/course_price.h"

using json = nlohmann::ordered_json;

namespace {

TEST(CoursePrice, ReadsTheQuoteAndFailsWithoutATotal)
{
    const json quote = json::parse(R"({"original_price":500,"discounted_price":100,"price_before_tax":400,
                                       "tax_value":56,"coupon_code":"SAVE20","total_price":456.5})");
    const auto price = CoursePrice::fromJson(quote);
    EXPECT_DOUBLE_EQ(price->originalPrice, 500);
    EXPECT_DOUBLE_EQ(price->discountedPrice, 100);
    EXPECT_DOUBLE_EQ(price->taxValue, 56);
    EXPECT_EQ(price->couponCode, QStringLiteral("SAVE20"));
    EXPECT_DOUBLE_EQ(price->totalPrice, 456.5);

    json noCoupon = quote;
    noCoupon["coupon_code"] = nullptr;
    EXPECT_EQ(CoursePrice::fromJson(noCoupon)->couponCode, std::nullopt);
    // Each key is removed from a fresh copy of the quote, so one missing key alone must be enough
    // to fail; the key is streamed into the failure message to name the case.
    for (const char *key : {"original_price", "discounted_price", "price_before_tax", "tax_value", "total_price"}) {
        json missing = quote;
        missing.erase(key);
        EXPECT_THROW(CoursePrice::fromJson(missing), JsonReadError) << key;
    }
}

} // namespace
