/*
 * Decides whether the installed app must or may update, using the "app_update" rule that a
 * RemoteConfigClient fetches and activates. initialize() gives the client fresh fetch settings and
 * the built-in defaults, then awaits one fetch. Calls that overlap share a single QFuture instead
 * of fetching twice. checkUpdateRequired() initialises when needed, reads the rule and compares
 * the installed version with its minimum through isVersionLower(). Failures that throw
 * std::exception are logged and end as an empty result or notRequired.
 */
#include "core/services/remote_config_service.h"

#include <optional>

#include <QPromise>

#include <nlohmann/json.hpp>
#include <qcoro/qcorofuture.h>

#include "core/config/app_config.h"
#include "core/config/app_version.h"
#include "core/services/serial_file_writer.h"
#include "core/utils/app_update_config.h"
#include "core/utils/logger.h"
#include "state/clock_provider.h"

namespace {

const QString kAppUpdate = QStringLiteral("app_update");
const QString kBaseUrl = QStringLiteral("base_url");

// Splits on dots and needs every part to be a whole decimal number, else nullopt: "1.2.0" gives
// {1, 2, 0}, while "1..2", "", "1.2a" or a part too large for qint64 give nullopt.
std::optional<QList<qint64>> parseVersion(const QString &text) {
    QList<qint64> parts;
    for (const QString &part : text.split(QLatin1Char('.'))) {
        // A decimal integer: an optional sign, then digits only.
        const qsizetype digitsFrom = part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')) ? 1 : 0;
        // A bare sign has no digits, and neither does an empty part, which comes from "" or from a
        // leading, trailing or doubled dot.
        if (part.size() == digitsFrom) return std::nullopt;
        for (qsizetype i = digitsFrom; i < part.size(); ++i)
            if (part[i] < QLatin1Char('0') || part[i] > QLatin1Char('9')) return std::nullopt;
        bool ok = false;
        // After the digit check, overflow is the only way left to fail here:
        // "99999999999999999999" does not fit a qint64.
        const qint64 value = part.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
        parts.append(value);
    }
    return parts;
}

} // namespace

RemoteConfigService::RemoteConfigService(std::shared_ptr<RemoteConfigClient> remoteConfig, QString installedVersion)
    : remoteConfig_(std::move(remoteConfig)), installedVersion_(std::move(installedVersion)) {}

const QString &RemoteConfigService::defaultAppUpdate() {
    // Used as the "app_update" default, so with nothing fetched any installed version of 1.0.0 or
    // higher needs no update.
    static const QString text = QStringLiteral(R"({"min_app_version": "1.0.0", "force_update": false})");
    return text;
}

QCoro::Task<void> RemoteConfigService::initialize() {
    if (initialized_) co_return;
    // Keeps the service alive across the suspensions below even if every other owner lets go of
    // it.
    const auto self = shared_from_this();
    if (initializing_) {
        // Copied before awaiting because the running call resets initializing_ when it ends. The
        // waiter returns whether or not that call succeeded.
        QFuture<void> running = *initializing_;
        co_await running;
        co_return;
    }
    QPromise<void> done;
    done.start();
    // Set before the first suspension, so any call that arrives while the fetch is in flight finds
    // it.
    initializing_ = done.future();
    try {
        // The defaults go in before the fetch, so after a failed fetch getString() still has them,
        // or the values the client already holds.
        remoteConfig_->setConfigSettings(RemoteConfigFetchSettings{});
        remoteConfig_->setDefaults({{kAppUpdate, defaultAppUpdate()}, {kBaseUrl, AppConfig::defaultBaseUrl()}});
        co_await remoteConfig_->fetchAndActivate();
        // Reached only when the fetch did not throw. Otherwise initialized_ stays false and the
        // next call tries again.
        initialized_ = true;
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("remote config: initialisation failed: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        Logger::e(QStringLiteral("remote config: initialisation failed"));
    }
    // Reset and finished on every path, so waiters resume after a failure too and a later call can
    // start a new attempt.
    initializing_.reset();
    done.finish();
}

QCoro::Task<AppUpdateStatus> RemoteConfigService::checkUpdateRequired() {
    const auto self = shared_from_this();
    try {
        // Awaiting initialize() does not throw. After a failed fetch the rule comes from the
        // defaults or from values activated earlier.
        if (!initialized_) co_await initialize();
        const AppUpdateConfig config = AppUpdateConfig::fromText(remoteConfig_->getString(kAppUpdate));
        // The throw lands in the catch below and gives notRequired.
        if (installedVersion_.isEmpty()) throw std::runtime_error("the installed version is not known");
        // Example: installed "0.9.5" against the default rule's "1.0.0" is lower, and force_update
        // false gives optionalUpdate.
        if (isVersionLower(installedVersion_, config.minAppVersion))
            co_return config.forceUpdate ? AppUpdateStatus::forceUpdate : AppUpdateStatus::optionalUpdate;
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("remote config: update check failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return AppUpdateStatus::notRequired;
}

bool RemoteConfigService::isVersionLower(const QString &current, const QString &required) {
    const auto have = parseVersion(current);
    const auto want = parseVersion(required);
    if (!have || !want) {
        Logger::e(
            QStringLiteral("remote config: cannot compare the versions \"%1\" and \"%2\"").arg(current, required));
        return false;
    }
    // Compares part by part up to the shorter list: "1.10" against "1.9" stops at 10 > 9 and gives
    // false.
    const qsizetype common = std::min(have->size(), want->size());
    for (qsizetype i = 0; i < common; ++i) {
        if ((*have)[i] != (*want)[i]) return (*have)[i] < (*want)[i];
    }
    // With all shared parts equal, only a shorter current list is lower: "1.2" against "1.2.0"
    // gives true, and equal versions give false.
    return have->size() < want->size();
}

const state::Provider<std::shared_ptr<RemoteConfigService>> remoteConfigServiceProvider(
    [](state::Ref ref) {
        const QString version = ref.read(installedAppVersionProvider);
        // The same installed version goes to the client as its app version and to the service for
        // the comparison.
        auto client = std::make_shared<RemoteConfigClient>(ref.read(remoteConfigSettingsProvider), version,
                                                           ref.read(state::clockProvider),
                                                           ref.read(serialFileWriterProvider));
        return std::make_shared<RemoteConfigService>(std::move(client), version);
    },
    state::Disposal::KeepAlive);
