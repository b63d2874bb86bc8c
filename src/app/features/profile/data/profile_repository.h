/*
 * Declares the repository interface over ProfileAPI, its implementation holding a shared API, and
 * the provider that connects the two, so screens depend on ProfileRepository rather than on the
 * request code.
 */
#pragma once

#include <memory>

#include <QCoroTask>

#include "features/profile/data/profile_api.h"
#include "state/providers.h"

// The profile data layer. Every operation fails with ErrorHandler only.
class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;
    virtual QCoro::Task<UpdateProfileResponse> updateProfile(UpdateProfileParams params) = 0;
};

class ProfileRepositoryImpl final : public ProfileRepository {
public:
    explicit ProfileRepositoryImpl(std::shared_ptr<ProfileAPI> api);
    QCoro::Task<UpdateProfileResponse> updateProfile(UpdateProfileParams params) override;

private:
    std::shared_ptr<ProfileAPI> m_api;
};

extern const state::Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;
