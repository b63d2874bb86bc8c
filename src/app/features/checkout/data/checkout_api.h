#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

#include "core/api/base_consumer.h"
#include "features/checkout/models/checkout_params.h"
#include "features/checkout/models/checkout_responses.h"
#include "state/providers.h"

// The order and the gateway's payment methods. Each throws what the
// consumer or a reader threw; translating is the repository's job.
class CheckoutApi {
public:
    virtual ~CheckoutApi() = default;
    virtual QCoro::Task<CheckoutResponse> checkout(CheckoutParams params) = 0;
    virtual QCoro::Task<PaymentMethodsResponse> getPaymentMethods(QString paymentSlug) = 0;
};

class CheckoutAPIImpl final : public CheckoutApi {
public:
    explicit CheckoutAPIImpl(std::shared_ptr<BaseConsumer> consumer);
    QCoro::Task<CheckoutResponse> checkout(CheckoutParams params) override;
    QCoro::Task<PaymentMethodsResponse> getPaymentMethods(QString paymentSlug) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

// A new CheckoutAPIImpl on each consumer.
extern const state::Provider<std::shared_ptr<CheckoutApi>> checkoutAPIProvider;
