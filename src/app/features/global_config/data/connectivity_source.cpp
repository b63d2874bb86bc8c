/*
 * Reports network reachability through QNetworkInformation. The constructor loads a backend that
 * supports reachability and forwards each reachability change as a connected flag.
 * checkConnectivity answers from whatever instance is current.
 */
#include "features/global_config/data/connectivity_source.h"

#include <QNetworkInformation>

#include "core/utils/logger.h"
#include "core/utils/worker_pool.h"

NetworkInformationConnectivity::NetworkInformationConnectivity() {
    // If no backend loads, no signal is connected, so connectivityChanged is never emitted.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        Logger::i(QStringLiteral("connectivity: no network information backend; treated as online"));
        return;
    }
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                emit connectivityChanged(reachability != QNetworkInformation::Reachability::Disconnected);
            });
}

void NetworkInformationConnectivity::loadBackendsAhead() {
    // Qt keeps the backends it loaded under a lock it takes for each of these.
    runOnWorker([] { (void)QNetworkInformation::availableBackends(); });
}

bool NetworkInformationConnectivity::connected() const {
    const QNetworkInformation *information = QNetworkInformation::instance();
    // A missing instance counts as online. Only Disconnected counts as offline, so Unknown or
    // Local reachability counts as connected.
    return information == nullptr || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QCoro::Task<bool> NetworkInformationConnectivity::checkConnectivity() {
    // The answer is immediate; the coroutine finishes without suspending.
    co_return connected();
}

const state::Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider(
    [](state::Ref) -> std::shared_ptr<ConnectivitySource> {
        return std::make_shared<NetworkInformationConnectivity>();
    },
    state::Disposal::KeepAlive);
