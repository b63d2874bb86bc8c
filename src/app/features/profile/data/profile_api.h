/*
 * Declares the profile request interface, an implementation over a shared BaseConsumer, and the
 * provider that builds that implementation from consumerProvider, so callers can depend only on
 * ProfileAPI.
 */
#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "features/profile/models/update_profile_params.h"
#include "features/profile/models/update_profile_response.h"
#include "state/providers.h"

// The profile requests. Fails with HttpException or JsonReadError.
class ProfileAPI {
public:
    virtual ~ProfileAPI() = default;
    virtual QCoro::Task<UpdateProfileResponse> updateProfile(UpdateProfileParams params) = 0;
};

class ProfileAPIImpl final : public ProfileAPI {
public:
    explicit ProfileAPIImpl(std::shared_ptr<BaseConsumer> consumer);
    QCoro::Task<UpdateProfileResponse> updateProfile(UpdateProfileParams params) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<ProfileAPI>> profileAPIProvider;
