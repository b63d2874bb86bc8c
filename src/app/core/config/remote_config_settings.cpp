/*
 * Builds the remote configuration settings from build-time values and publishes them through a
 * provider. A non-blank environment variable replaces each value for a run. Only the endpoint is
 * checked, with AppConfig::isAcceptableBaseUrl: a rejected override is logged and the built-in
 * endpoint is kept. The cache path always comes from the app's writable data location.
 */
#include "core/config/remote_config_settings.h"

#include <QStandardPaths>

#include "core/config/app_config.h"
#include "core/utils/logger.h"

#if !defined(NORVELANTA_REMOTE_CONFIG_ENDPOINT) || !defined(NORVELANTA_FIREBASE_PROJECT_ID) ||                         \
    !defined(NORVELANTA_FIREBASE_APP_ID) || !defined(NORVELANTA_FIREBASE_API_KEY)
#error "the remote configuration settings must be defined by the build"
#endif

namespace {

// A blank or whitespace-only variable counts as unset, so the built-in value is used; otherwise
// the variable's trimmed text is used.
QString fromEnvironment(const char *name, const char *builtIn) {
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

} // namespace

RemoteConfigSettings RemoteConfigSettings::fromEnvironment() {
    RemoteConfigSettings settings;
    settings.endpoint = QStringLiteral(NORVELANTA_REMOTE_CONFIG_ENDPOINT);
    const QString endpoint = qEnvironmentVariable("NORVELANTA_REMOTE_CONFIG_ENDPOINT").trimmed();
    if (!endpoint.isEmpty()) {
        if (AppConfig::isAcceptableBaseUrl(endpoint))
            settings.endpoint = endpoint;
        else
            Logger::e(QStringLiteral("NORVELANTA_REMOTE_CONFIG_ENDPOINT is not an acceptable address; "
                                     "using the built-in one"));
    }
    // These three are taken as given, with no check beyond the trim.
    settings.projectId = ::fromEnvironment("NORVELANTA_FIREBASE_PROJECT_ID", NORVELANTA_FIREBASE_PROJECT_ID);
    settings.appId = ::fromEnvironment("NORVELANTA_FIREBASE_APP_ID", NORVELANTA_FIREBASE_APP_ID);
    settings.apiKey = ::fromEnvironment("NORVELANTA_FIREBASE_API_KEY", NORVELANTA_FIREBASE_API_KEY);
    settings.cachePath = defaultCachePath();
    return settings;
}

QString RemoteConfigSettings::defaultCachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/remote_config.json");
}

const state::Provider<RemoteConfigSettings> remoteConfigSettingsProvider([](state::Ref) {
    return RemoteConfigSettings::fromEnvironment();
});
