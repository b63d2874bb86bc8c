/*
 * Holds the session: the signed-in user's auth data, if there is any, and the progress of a
 * logout. The copyWith methods return a changed copy and leave the original as it was. Equality
 * compares both fields.
 */
#pragma once

#include <optional>

#include <QString>

#include "features/auth/models/auth_data.h"
#include "state/async_value.h"

// Signed out exactly when authData is empty.
struct SessionState {
    std::optional<AuthData> authData;
    // Starts as settled data, so a fresh session shows no logout under way.
    state::AsyncValue<state::Unit> logoutState = state::AsyncValue<state::Unit>::data({});

    SessionState copyWithAuthData(std::optional<AuthData> next) const {
        SessionState copy = *this;
        copy.authData = std::move(next);
        return copy;
    }
    SessionState copyWithLogoutState(state::AsyncValue<state::Unit> next) const {
        SessionState copy = *this;
        copy.logoutState = std::move(next);
        return copy;
    }

    // Never shows the token.
    QString toString() const;

    bool operator==(const SessionState &) const = default;
};

QDebug operator<<(QDebug debug, const SessionState &state);
