#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/checkout/presentation/checkout_order_notifier.h"
#include "state/providers.h"

// Places a manual transfer order with the picked receipt.
class ManualPaymentNotifier : public CheckoutOrderNotifier {
public:
    // `receipt` is the picked file's path; a file gone before sending fails
    // the order (-7) with nothing sent.
    QCoro::Task<void> submitPayment(std::optional<QString> couponCode, QString courseSlug, QString receipt);
};

extern const state::NotifierProvider<ManualPaymentNotifier> manualPaymentNotifierProvider;
