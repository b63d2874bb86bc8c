/*
 * Fills checkout parameters for a free payment from the course slug and optional coupon, then
 * awaits the inherited placeOrder until that order finishes.
 */
#include "features/checkout/presentation/free_payment_notifier.h"

QCoro::Task<void> FreePaymentNotifier::submitPayment(QString courseSlug, std::optional<QString> coupon)
{
    CheckoutParams params;
    params.courseSlug = std::move(courseSlug);
    params.paymentSlug = PaymentSlug::freePayment;
    params.coupon = std::move(coupon);
    auto order = placeOrder(std::move(params));
    co_await std::move(order);
}

const state::NotifierProvider<FreePaymentNotifier> freePaymentNotifierProvider;
