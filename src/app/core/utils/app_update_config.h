#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The update rule kept in the remote configuration under "app_update".
struct AppUpdateConfig {
    QString minAppVersion = QStringLiteral("1.0.0");
    bool forceUpdate = false;

    // "min_app_version" of any kind as its text ("2" for the number 2;
    // absent or null "1.0.0"); "force_update" a truth value, absent or null
    // (false). Throws JsonReadError otherwise; the caller keeps the defaults.
    static AppUpdateConfig fromJson(const nlohmann::ordered_json &json);
    // The rule as the remote configuration keeps it, a JSON text; one that
    // cannot be read (not JSON, nested too deep, not an object, a value of
    // the wrong type) is logged and gives the defaults.
    static AppUpdateConfig fromText(const QString &text);
    bool operator==(const AppUpdateConfig &) const = default;
};
