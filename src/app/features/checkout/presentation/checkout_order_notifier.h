#pragma once

#include <optional>

#include <QCoroTask>

#include "features/checkout/models/checkout_params.h"
#include "features/checkout/models/checkout_responses.h"
#include "state/async_value.h"
#include "state/notifier.h"

// What the order notifiers share: the state is the outcome of the last
// order placed (the server's answer, or nothing before the first), and
// placing one goes through loading to the answer or the error.
class CheckoutOrderNotifier : public state::Notifier<state::AsyncValue<std::optional<CheckoutResponse>>> {
public:
    using Value = state::AsyncValue<std::optional<CheckoutResponse>>;

    Value build() override { return Value::data(std::nullopt); }

protected:
    QCoro::Task<void> placeOrder(CheckoutParams params);
};
