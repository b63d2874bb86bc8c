/*
 * Turns the remote configuration's "app_update" text into an AppUpdateConfig. fromText parses the
 * text and hands an object to fromJson. When the text is not JSON, is not an object, or fromJson
 * throws a std::exception, it logs the reason and returns the defaults. fromJson sets each field
 * over the member defaults.
 */
#include "core/utils/app_update_config.h"

#include "core/models/json_parse.h"
#include "core/models/json_read.h"
#include "core/utils/logger.h"

AppUpdateConfig AppUpdateConfig::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "AppUpdateConfig");
    AppUpdateConfig config;
    // A text is taken as it stands. Any other non-null value is kept as its JSON dump, so the
    // number 2 becomes "2".
    if (const auto it = object.find("min_app_version"); it != object.end() && !it->is_null())
        config.minAppVersion = QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
    config.forceUpdate = jsonread::optionalBool(object, "force_update").value_or(false);
    return config;
}

AppUpdateConfig AppUpdateConfig::fromText(const QString &text)
{
    const std::optional<nlohmann::ordered_json> parsed = jsonparse::parse(text);
    if (!parsed) {
        Logger::e(QStringLiteral("remote config: \"app_update\" is not readable JSON; using the defaults"));
        return {};
    }
    if (!parsed->is_object()) {
        Logger::e(QStringLiteral("remote config: \"app_update\" is not an object; using the defaults"));
        return {};
    }
    // A wrong-typed value such as a text "force_update" throws inside fromJson, and the whole
    // result falls back to the defaults, never to a half-filled config.
    try {
        return fromJson(*parsed);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("remote config: \"app_update\" cannot be read (%1); using the defaults")
                      .arg(QString::fromUtf8(error.what())));
        return {};
    }
}
