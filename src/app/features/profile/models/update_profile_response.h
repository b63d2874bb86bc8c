#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include "features/auth/models/user.h"

class QDebug;

// The answer of the profile update: the backend's message and the user as
// it now stands.
struct UpdateProfileResponse {
    QString message;
    User data;

    // Throws JsonReadError when a key is missing or mistyped.
    static UpdateProfileResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool operator==(const UpdateProfileResponse &) const = default;
};

size_t qHash(const UpdateProfileResponse &response, size_t seed = 0);
QDebug operator<<(QDebug debug, const UpdateProfileResponse &response);
