#include "features/profile/presentation/manage_profile_notifier.h"

#include "features/profile/data/profile_repository.h"

QCoro::Task<void> ManageProfileNotifier::updateProfile(std::optional<QString> image, QString name) {
    using Result = state::AsyncValue<std::optional<UpdateProfileResponse>>;
    setState(Result::loading());
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        // Read now: a repository kept from an earlier turn may sit on a
        // consumer that has been replaced.
        auto repository = ref().read(profileRepositoryProvider);
        // Named, not a temporary of the awaited expression: the compiler
        // would destroy such a temporary twice.
        UpdateProfileParams params{std::move(name), std::move(image)};
        auto request = repository->updateProfile(std::move(params));
        const auto saved = co_await state::AsyncValue<UpdateProfileResponse>::guard(std::move(request));
        result = saved.hasError() ? Result::error(saved.error()) : Result::data(saved.value());
    } catch (...) {
        result = Result::error(std::current_exception());
    }
    if (!alive) co_return;
    setState(std::move(result));
}

const state::NotifierProvider<ManageProfileNotifier> manageProfileNotifierProvider;
