#pragma once

#include <memory>
#include <optional>

#include <QFuture>

#include <QCoroTask>
#include <QString>

#include "core/services/remote_config_client.h"
#include "features/app_update/models/app_update_status.h"
#include "state/providers.h"

// The two remotely decided values: the backend base URL ("base_url", read by
// the HTTP consumer straight from remoteConfig()) and the update rule
// ("app_update", read by checkUpdateRequired). One instance per run; its
// failures are logged and swallowed.
class RemoteConfigService : public std::enable_shared_from_this<RemoteConfigService> {
public:
    RemoteConfigService(std::shared_ptr<RemoteConfigClient> remoteConfig, QString installedVersion);

    RemoteConfigClient &remoteConfig() const { return *remoteConfig_; }
    bool initialized() const { return initialized_; }

    // Applies the fetch settings and the defaults, fetches and activates.
    // Never fails; after a failure a later call tries again. A call while
    // one is in flight waits for that one instead of fetching again.
    QCoro::Task<void> initialize();

    // Initialises first when that has not succeeded yet (sharing an
    // initialisation in flight); never fails (a failure gives notRequired).
    QCoro::Task<AppUpdateStatus> checkUpdateRequired();

    // Both dotted texts of decimal integers; a part that is not one gives
    // false. Parts compare as numbers; with all compared parts equal the one
    // with fewer parts is lower ("1.2" < "1.2.0").
    static bool isVersionLower(const QString &current, const QString &required);

    static const QString &defaultAppUpdate();

private:
    std::shared_ptr<RemoteConfigClient> remoteConfig_;
    QString installedVersion_;
    bool initialized_ = false;
    // Finishes when the initialisation in flight does.
    std::optional<QFuture<void>> initializing_;
};

// Kept alive; made with the settings, the clock and the installed version.
extern const state::Provider<std::shared_ptr<RemoteConfigService>> remoteConfigServiceProvider;
