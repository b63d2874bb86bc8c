/*
 * Fills checkout parameters for a manual transfer, carrying the course slug, the receipt path and
 * the optional coupon, then awaits the inherited placeOrder until that order finishes.
 */
#include "features/checkout/presentation/manual_payment_notifier.h"

QCoro::Task<void> ManualPaymentNotifier::submitPayment(std::optional<QString> couponCode, QString courseSlug,
                                                       QString receipt)
{
    CheckoutParams params;
    params.courseSlug = std::move(courseSlug);
    params.paymentSlug = PaymentSlug::manualTransfer;
    params.receipt = std::move(receipt);
    params.coupon = std::move(couponCode);
    auto order = placeOrder(std::move(params));
    co_await std::move(order);
}

const state::NotifierProvider<ManualPaymentNotifier> manualPaymentNotifierProvider;
