/*
 * Runs the account deletion request and turns its outcome into the notifier's state: loading at
 * the start, then the server's message or the error.
 */
#include "features/auth/presentation/delete_account_notifier.h"

#include "features/auth/data/auth_repository.h"

QCoro::Task<void> DeleteAccountNotifier::deleteAccount(QString password) {
    using Result = state::AsyncValue<std::optional<MessageResponse>>;
    setState(Result::loading());
    // Checked after the await, so a notifier disposed in the meantime is not written to.
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        // Named, not a temporary of the awaited expression: the compiler
        // would destroy such a temporary twice.
        DeleteAccountParams params{password.trimmed()};
        auto request = repository->deleteAccount(std::move(params));
        const auto deleted = co_await state::AsyncValue<MessageResponse>::guard(std::move(request));
        result = deleted.hasError() ? Result::error(deleted.error()) : Result::data(deleted.value());
    } catch (...) {
        result = Result::error(std::current_exception());
    }
    if (!alive) co_return;
    setState(std::move(result));
}

const state::NotifierProvider<DeleteAccountNotifier> deleteAccountNotifierProvider;
