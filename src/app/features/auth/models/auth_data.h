#pragma once

#include <QString>

#include "features/auth/models/user.h"

// The session proper: the bearer token and its user.
struct AuthData {
    QString token;
    User user;

    bool operator==(const AuthData &) const = default;
};
