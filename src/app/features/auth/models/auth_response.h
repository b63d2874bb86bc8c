#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "features/auth/models/auth_data.h"

// The answer of the sign-in request.
struct AuthResponse {
    QString message;
    AuthData data;

    // Throws JsonReadError.
    static AuthResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // Never shows the token.
    QString toString() const;

    bool operator==(const AuthResponse &) const = default;
};

QDebug operator<<(QDebug debug, const AuthResponse &response);
