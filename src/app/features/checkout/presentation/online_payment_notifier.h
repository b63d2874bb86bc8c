#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/checkout/models/checkout_responses.h"
#include "features/checkout/presentation/checkout_order_notifier.h"
#include "state/providers.h"

// The gateway's payment methods by payment slug, loaded anew each time the
// methods sheet opens.
extern const state::FutureProviderFamily<QString, PaymentMethodsResponse> paymentMethodsProvider;

// Places an online order with the gateway method the user chose.
class OnlinePaymentNotifier : public CheckoutOrderNotifier {
public:
    // The wallet number goes as given, only when there is one.
    QCoro::Task<void> submitPayment(std::optional<QString> couponCode, QString courseSlug, qint64 paymentMethodId,
                                    std::optional<QString> walletNumber);
};

extern const state::NotifierProvider<OnlinePaymentNotifier> onlinePaymentNotifierProvider;
