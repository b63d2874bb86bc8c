/*
 * Reads a price quote from a JSON object into a shared immutable CoursePrice, taking each amount
 * from its own key and the coupon code only when one is given.
 */
#include "features/courses/models/course_price.h"

#include "core/models/json_read.h"

std::shared_ptr<const CoursePrice> CoursePrice::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "price");
    auto price = std::make_shared<CoursePrice>();
    price->originalPrice = requiredDouble(o, "original_price");
    price->discountedPrice = requiredDouble(o, "discounted_price");
    // Checked like the other amounts but not kept.
    requiredDouble(o, "price_before_tax");
    price->taxValue = requiredDouble(o, "tax_value");
    price->couponCode = optionalString(o, "coupon_code");
    price->totalPrice = requiredDouble(o, "total_price");
    return price;
}
