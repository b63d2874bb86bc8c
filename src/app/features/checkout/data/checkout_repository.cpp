/*
 * Puts each checkout API task through one wrapper that awaits it and rethrows any exception as
 * what ErrorHandler::handle returns, so callers see one error type. The provider watches the API
 * provider.
 */
#include "features/checkout/data/checkout_repository.h"

#include "core/api/error_handler.h"

namespace {

// The task holds its own references, so the repository may go meanwhile.
template <class T>
QCoro::Task<T> checkoutCall(QCoro::Task<T> call)
{
    // The try spans the whole await, so both a failed request and a failed read are caught.
    try {
        co_return co_await std::move(call);
    } catch (...) {
        // current_exception hands the original exception to handle; what handle returns is thrown
        // in its place.
        throw ErrorHandler::handle(std::current_exception());
    }
}

} // namespace

const state::Provider<std::shared_ptr<CheckoutRepository>>
    checkoutRepositoryProvider([](state::Ref ref) -> std::shared_ptr<CheckoutRepository> {
        return std::make_shared<CheckoutRepositoryImpl>(ref.watch(checkoutAPIProvider));
    });

CheckoutRepositoryImpl::CheckoutRepositoryImpl(std::shared_ptr<CheckoutApi> api) : m_api(std::move(api)) {}

QCoro::Task<CheckoutResponse> CheckoutRepositoryImpl::checkout(CheckoutParams params)
{
    // The API task is created here, before wrapping; the wrapper only awaits it.
    return checkoutCall(m_api->checkout(std::move(params)));
}

QCoro::Task<PaymentMethodsResponse> CheckoutRepositoryImpl::getPaymentMethods(QString paymentSlug)
{
    return checkoutCall(m_api->getPaymentMethods(std::move(paymentSlug)));
}
