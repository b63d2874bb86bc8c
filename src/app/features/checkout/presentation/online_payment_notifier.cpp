/*
 * Loads the gateway's payment methods through the checkout repository and places online orders
 * through the inherited placeOrder flow. Each order carries the gateway's payment slug, the chosen
 * method id, the coupon and the wallet number as given.
 */
#include "features/checkout/presentation/online_payment_notifier.h"

#include "features/checkout/data/checkout_repository.h"

// Keyed by slug: the task reads the repository when it runs and returns whatever the repository's
// request yields.
const state::FutureProviderFamily<QString, PaymentMethodsResponse> paymentMethodsProvider(
    [](state::Ref ref, QString slug) -> QCoro::Task<PaymentMethodsResponse> {
        auto repository = ref.read(checkoutRepositoryProvider);
        auto request = repository->getPaymentMethods(std::move(slug));
        co_return co_await std::move(request);
    });

QCoro::Task<void> OnlinePaymentNotifier::submitPayment(std::optional<QString> couponCode, QString courseSlug,
                                                       qint64 paymentMethodId, std::optional<QString> walletNumber)
{
    CheckoutParams params;
    params.courseSlug = std::move(courseSlug);
    // The slug is fixed here, so callers choose only the method within this one gateway.
    params.paymentSlug = PaymentSlug::fawaterak;
    params.coupon = std::move(couponCode);
    params.paymentMethodId = paymentMethodId;
    params.mobileWalletNumber = std::move(walletNumber);
    auto order = placeOrder(std::move(params));
    co_await std::move(order);
}

const state::NotifierProvider<OnlinePaymentNotifier> onlinePaymentNotifierProvider;
