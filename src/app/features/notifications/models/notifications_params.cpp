#include "features/notifications/models/notifications_params.h"

#include "core/models/json_read.h"

QueryParameters GetNotificationsParams::toQuery() const
{
    return {{"page", page}};
}

UnReadNotificationsCountData UnReadNotificationsCountData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "data");
    return {jsonread::requiredInt(object, "count")};
}

UnReadNotificationsCountResponse UnReadNotificationsCountResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "count response");
    return {UnReadNotificationsCountData::fromJson(jsonread::required(object, "data"))};
}
