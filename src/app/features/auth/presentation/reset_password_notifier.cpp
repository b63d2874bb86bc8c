/*
 * Runs a password reset through the repository and publishes the outcome: loading first, then data
 * or the captured exception, unless the notifier went away while awaiting.
 */
#include "features/auth/presentation/reset_password_notifier.h"

#include "features/auth/data/auth_repository.h"

QCoro::Task<void> ResetPasswordNotifier::resetPassword(QString email, QString password, QString passwordConfirmation) {
    using Result = state::AsyncValue<state::Unit>;
    setState(Result::loading());
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
        QCoro::Task<void> request =
            repository->resetPassword(ResetPasswordParams{password, passwordConfirmation, email});
        result = co_await state::guardVoid(std::move(request));
    } catch (...) {
        result = Result::error(std::current_exception());
    }
    if (!alive) co_return;
    setState(std::move(result));
}

const state::NotifierProvider<ResetPasswordNotifier> resetPasswordNotifierProvider;
