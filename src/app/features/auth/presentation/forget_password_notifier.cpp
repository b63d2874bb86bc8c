/*
 * Requests a password-reset code for an address and records the outcome as the notifier's state:
 * loading first, then the server's message or the error.
 */
#include "features/auth/presentation/forget_password_notifier.h"

#include "features/auth/data/auth_repository.h"

QCoro::Task<void> ForgetPasswordNotifier::sendOTP(QString email) {
    using Result = state::AsyncValue<std::optional<MessageResponse>>;
    setState(Result::loading());
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
        QCoro::Task<MessageResponse> request = repository->sendOTP(SendOtpParams{email});
        const auto sent = co_await state::AsyncValue<MessageResponse>::guard(std::move(request));
        result = sent.hasError() ? Result::error(sent.error()) : Result::data(sent.value());
    } catch (...) {
        // Failures before the await, such as reading the repository, also end as an error.
        result = Result::error(std::current_exception());
    }
    // A notifier disposed during the request leaves its state untouched.
    if (!alive) co_return;
    setState(std::move(result));
}

const state::NotifierProvider<ForgetPasswordNotifier> forgetPasswordNotifierProvider;
