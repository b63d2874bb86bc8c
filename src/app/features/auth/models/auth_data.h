#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "features/auth/models/user.h"

// The session proper: the bearer token and its user.
struct AuthData {
    QString token;
    User user;

    // Throws JsonReadError.
    static AuthData fromJson(const nlohmann::ordered_json &json);
    // {"token", "user"}; for the wire only: the token is stored nowhere but
    // the secure store.
    nlohmann::ordered_json toJson() const;
    // Names the fields but never shows the token.
    QString toString() const;

    AuthData copyWithUser(User next) const {
        AuthData copy = *this;
        copy.user = std::move(next);
        return copy;
    }

    bool operator==(const AuthData &) const = default;
};

QDebug operator<<(QDebug debug, const AuthData &authData);
