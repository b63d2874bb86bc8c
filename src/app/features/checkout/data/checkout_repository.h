#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

#include "features/checkout/data/checkout_api.h"
#include "state/providers.h"

// The checkout operations; every failure, a reader's included, leaves as
// ErrorHandler only.
class CheckoutRepository {
public:
    virtual ~CheckoutRepository() = default;
    virtual QCoro::Task<CheckoutResponse> checkout(CheckoutParams params) = 0;
    virtual QCoro::Task<PaymentMethodsResponse> getPaymentMethods(QString paymentSlug) = 0;
};

class CheckoutRepositoryImpl final : public CheckoutRepository {
public:
    explicit CheckoutRepositoryImpl(std::shared_ptr<CheckoutApi> api);
    QCoro::Task<CheckoutResponse> checkout(CheckoutParams params) override;
    QCoro::Task<PaymentMethodsResponse> getPaymentMethods(QString paymentSlug) override;

private:
    std::shared_ptr<CheckoutApi> m_api;
};

// A new CheckoutRepositoryImpl on each API object.
extern const state::Provider<std::shared_ptr<CheckoutRepository>> checkoutRepositoryProvider;
