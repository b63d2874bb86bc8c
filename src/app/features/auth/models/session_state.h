#pragma once

#include <optional>

#include "features/auth/models/auth_data.h"
#include "state/async_value.h"

// Signed out exactly when authData is empty.
struct SessionState {
    std::optional<AuthData> authData;
    state::AsyncValue<state::Unit> logoutState = state::AsyncValue<state::Unit>::data({});

    bool operator==(const SessionState &) const = default;
};
