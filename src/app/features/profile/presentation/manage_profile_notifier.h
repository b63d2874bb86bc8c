#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/profile/models/update_profile_response.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Saves the profile. The state is the outcome of the last save: the
// server's answer, or nothing before the first.
class ManageProfileNotifier : public state::Notifier<state::AsyncValue<std::optional<UpdateProfileResponse>>> {
public:
    state::AsyncValue<std::optional<UpdateProfileResponse>> build() override {
        return state::AsyncValue<std::optional<UpdateProfileResponse>>::data(std::nullopt);
    }

    // `image`: the picked photo's path, or none to keep the current one.
    // The name goes as typed.
    QCoro::Task<void> updateProfile(std::optional<QString> image, QString name);
};

extern const state::NotifierProvider<ManageProfileNotifier> manageProfileNotifierProvider;
