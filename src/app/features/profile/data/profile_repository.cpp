/*
 * Wraps the profile API so that any exception from a request goes through ErrorHandler::handle,
 * and whatever handle returns is thrown instead.
 */
#include "features/profile/data/profile_repository.h"

#include "core/api/error_handler.h"

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<ProfileAPI> api) : m_api(std::move(api)) {}

QCoro::Task<UpdateProfileResponse> ProfileRepositoryImpl::updateProfile(UpdateProfileParams params) {
    // The copy keeps the API object alive across the suspension even if the repository is released
    // meanwhile.
    auto api = m_api;
    try {
        co_return co_await api->updateProfile(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

const state::Provider<std::shared_ptr<ProfileRepository>>
    profileRepositoryProvider([](state::Ref ref) -> std::shared_ptr<ProfileRepository> {
        return std::make_shared<ProfileRepositoryImpl>(ref.watch(profileAPIProvider));
    });
