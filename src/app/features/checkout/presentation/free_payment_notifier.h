#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/checkout/presentation/checkout_order_notifier.h"
#include "state/providers.h"

// Enrols the user in a course without paying. Every screen that listens
// sees every enrolment, whoever started it.
class FreePaymentNotifier : public CheckoutOrderNotifier {
public:
    QCoro::Task<void> submitPayment(QString courseSlug, std::optional<QString> coupon = std::nullopt);
};

extern const state::NotifierProvider<FreePaymentNotifier> freePaymentNotifierProvider;
