#pragma once

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// One page of the notifications, counted from 1.
struct GetNotificationsParams {
    qint64 page = 1;

    QueryParameters toQuery() const;  // {"page"}
    bool operator==(const GetNotificationsParams &) const = default;
};

struct UnReadNotificationsCountData {
    qint64 count = 0;  // any JSON number, truncated

    static UnReadNotificationsCountData fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UnReadNotificationsCountData &) const = default;
};

struct UnReadNotificationsCountResponse {
    UnReadNotificationsCountData data;

    static UnReadNotificationsCountResponse fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UnReadNotificationsCountResponse &) const = default;
};
