#include "features/checkout/presentation/checkout_order_notifier.h"

#include "features/checkout/data/checkout_repository.h"

QCoro::Task<void> CheckoutOrderNotifier::placeOrder(CheckoutParams params)
{
    setState(Value::loading());
    const auto alive = lifetime();
    Value result = Value::loading();
    try {
        // Read now: a repository kept from an earlier turn may sit on a
        // consumer that has been replaced.
        auto repository = ref().read(checkoutRepositoryProvider);
        auto request = repository->checkout(std::move(params));
        const auto answer = co_await state::AsyncValue<CheckoutResponse>::guard(std::move(request));
        result = answer.hasError() ? Value::error(answer.error()) : Value::data(answer.value());
    } catch (...) {
        result = Value::error(std::current_exception());
    }
    if (!alive)
        co_return;
    setState(std::move(result));
}
