/*
 * Holds the checkout's quote and the state of its coupon action, and fills them from the courses
 * repository. Both public calls go through quote(). It marks one of the two values as loading and
 * awaits the request. Then, unless the notifier was disposed meanwhile, it writes the answer: a
 * success always replaces the quote, and a failure of a coupon action lands on the coupon action,
 * so the quote already shown stays.
 */
#include "features/checkout/presentation/checkout_notifier.h"

#include "features/courses/data/courses_repository.h"

CheckoutState CheckoutState::copyWithCoursePrice(PriceValue value) const
{
    CheckoutState copy = *this;
    copy.coursePrice = std::move(value);
    return copy;
}

CheckoutState CheckoutState::copyWithApplyCoupon(state::AsyncValue<state::Unit> value) const
{
    CheckoutState copy = *this;
    copy.applyCoupon = std::move(value);
    return copy;
}

std::shared_ptr<const CoursePrice> CheckoutState::quote() const
{
    const auto *price = coursePrice.valueOrNull();
    // The loaded value may itself be null, as before any quote has arrived.
    return price ? *price : nullptr;
}

bool CheckoutState::couponApplied() const
{
    const auto price = quote();
    return price && price->couponCode && !price->couponCode->isEmpty();
}

QCoro::Task<void> CheckoutNotifier::getCoursePrice(QString slug, std::optional<QString> couponCode)
{
    // Any code, even an empty one, makes this a coupon action.
    const bool withCoupon = couponCode.has_value();
    auto run = quote(std::move(slug), std::move(couponCode), withCoupon);
    co_await std::move(run);
}

QCoro::Task<void> CheckoutNotifier::removeAppliedCoupon(QString slug)
{
    auto run = quote(std::move(slug), std::nullopt, true);
    co_await std::move(run);
}

QCoro::Task<void> CheckoutNotifier::quote(QString slug, std::optional<QString> couponCode, bool asCouponAction)
{
    using Unit = state::AsyncValue<state::Unit>;
    if (asCouponAction)
        setState(state().copyWithApplyCoupon(Unit::loading()));
    else
        setState(state().copyWithCoursePrice(CheckoutState::PriceValue::loading()));
    // Taken before the await: the notifier may be gone when the request ends, and then nothing is
    // written.
    const auto alive = lifetime();
    CheckoutState::PriceValue answer = CheckoutState::PriceValue::loading();
    try {
        auto repository = ref().read(coursesRepositoryProvider);
        GetCoursePriceParams params{std::move(slug), std::move(couponCode)};
        auto request = repository->getCoursePrice(std::move(params));
        answer = co_await CheckoutState::PriceValue::guard(std::move(request));
    } catch (...) {
        answer = CheckoutState::PriceValue::error(std::current_exception());
    }
    if (!alive)
        co_return;
    // Starts from the state as it is now, not as it was before the await, so changes made
    // meanwhile survive.
    CheckoutState next = state();
    if (answer.hasError()) {
        if (asCouponAction)
            next.applyCoupon = Unit::error(answer.error());
        else
            next.coursePrice = answer;
    } else {
        next.coursePrice = answer;
        if (asCouponAction)
            next.applyCoupon = Unit::data(state::Unit{});
    }
    setState(std::move(next));
}

const state::NotifierProvider<CheckoutNotifier> checkoutNotifierProvider;
