#include "core/utils/app_update_config.h"

#include "core/models/json_read.h"

AppUpdateConfig AppUpdateConfig::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "AppUpdateConfig");
    AppUpdateConfig config;
    if (const auto it = object.find("min_app_version"); it != object.end() && !it->is_null())
        config.minAppVersion = QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
    config.forceUpdate = jsonread::optionalBool(object, "force_update").value_or(false);
    return config;
}
