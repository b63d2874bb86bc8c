#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/courses/models/course_price.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The way to pay the user chose on the checkout; never sent as such.
enum class PaymentOptionMethod { manual, online };

// The checkout's price quote and the state of its last coupon action.
struct CheckoutState {
    using PriceValue = state::AsyncValue<std::shared_ptr<const CoursePrice>>;

    // Data without a quote until the first one arrives.
    PriceValue coursePrice = PriceValue::data(nullptr);
    state::AsyncValue<state::Unit> applyCoupon = state::AsyncValue<state::Unit>::data(state::Unit{});

    CheckoutState copyWithCoursePrice(PriceValue value) const;
    CheckoutState copyWithApplyCoupon(state::AsyncValue<state::Unit> value) const;
    bool operator==(const CheckoutState &) const = default;

    // The current quote, or null.
    std::shared_ptr<const CoursePrice> quote() const;
    // A coupon counts as applied when the quote names a code that is not empty.
    bool couponApplied() const;
};

// Asks the price quote of the course being bought, with or without a coupon.
class CheckoutNotifier : public state::Notifier<CheckoutState> {
public:
    CheckoutState build() override { return {}; }

    // Without a coupon the quote loads (a failure replaces it); with one the
    // coupon action loads (a failure keeps the quote there was).
    QCoro::Task<void> getCoursePrice(QString slug, std::optional<QString> couponCode = std::nullopt);
    // The quote without its coupon; a failure keeps the coupon applied.
    QCoro::Task<void> removeAppliedCoupon(QString slug);

private:
    QCoro::Task<void> quote(QString slug, std::optional<QString> couponCode, bool asCouponAction);
};

extern const state::NotifierProvider<CheckoutNotifier> checkoutNotifierProvider;
