/*
 * Sends the two checkout requests over the consumer: the order as a multipart POST and the payment
 * methods as a GET on a path built from the gateway slug. Each reads only the answer's data with
 * the matching fromJson, so a read error leaves through the same task as a network error.
 */
#include "features/checkout/data/checkout_api.h"

#include "core/api/end_points.h"
#include "core/providers/api_providers.h"

const state::Provider<std::shared_ptr<CheckoutApi>>
    checkoutAPIProvider([](state::Ref ref) -> std::shared_ptr<CheckoutApi> {
        return std::make_shared<CheckoutAPIImpl>(ref.watch(consumerProvider));
    });

CheckoutAPIImpl::CheckoutAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

// Each call holds its own reference to the consumer, and names what it
// awaits first.

QCoro::Task<CheckoutResponse> CheckoutAPIImpl::checkout(CheckoutParams params)
{
    auto consumer = m_consumer;
    const QString path = QStringLiteral("/api/v1/payment/checkout");
    // The multipart form is what is posted; toJson is not used here.
    RequestBody body = params.toFormData();
    const HttpResponse response = co_await consumer->post(path, std::move(body));
    co_return CheckoutResponse::fromJson(response.data);
}

QCoro::Task<PaymentMethodsResponse> CheckoutAPIImpl::getPaymentMethods(QString paymentSlug)
{
    auto consumer = m_consumer;
    // The slug goes into the path; this GET passes no query.
    const QString path = EndPoints::paymentMethods(paymentSlug);
    const HttpResponse response = co_await consumer->get(path);
    co_return PaymentMethodsResponse::fromJson(response.data);
}
