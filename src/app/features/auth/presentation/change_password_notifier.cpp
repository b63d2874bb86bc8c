/*
 * Runs a password change through the auth repository and publishes the outcome as the notifier's
 * state. The state is loading while the request runs, then either data or the captured error.
 */
#include "features/auth/presentation/change_password_notifier.h"

#include "features/auth/data/auth_repository.h"

// The arguments come new password first, but the params struct takes the current password first;
// the braces below reorder them.
QCoro::Task<void> ChangePasswordNotifier::changePassword(QString newPassword, QString currentPassword,
                                                         QString confirmation) {
    using Result = state::AsyncValue<state::Unit>;
    setState(Result::loading());
    // Taken before the await. If alive is false once the request ends, the result is dropped and
    // the state is left untouched.
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        // Named, not a temporary of the awaited expression: the compiler
        // would destroy such a temporary twice.
        ChangePasswordParams params{std::move(currentPassword), std::move(newPassword), std::move(confirmation)};
        auto request = repository->changePassword(std::move(params));
        result = co_await state::guardVoid(std::move(request));
    } catch (...) {
        // A failure while reading the provider or building the request also ends as an error
        // state, not only a failure of the request itself.
        result = Result::error(std::current_exception());
    }
    if (!alive) co_return;
    setState(std::move(result));
}

const state::NotifierProvider<ChangePasswordNotifier> changePasswordNotifierProvider;
