#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/checkout/models/checkout_responses.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Enrols the user in a course without paying. The state is the outcome of
// the last enrolment: the server's answer, or nothing before the first.
// Every screen that listens sees every enrolment, whoever started it.
class FreePaymentNotifier : public state::Notifier<state::AsyncValue<std::optional<CheckoutResponse>>> {
public:
    using Value = state::AsyncValue<std::optional<CheckoutResponse>>;

    Value build() override { return Value::data(std::nullopt); }

    QCoro::Task<void> submitPayment(QString courseSlug, std::optional<QString> coupon = std::nullopt);
};

extern const state::NotifierProvider<FreePaymentNotifier> freePaymentNotifierProvider;
