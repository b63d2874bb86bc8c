#pragma once

#include <memory>

#include <QCoroTask>
#include <QObject>

#include "state/providers.h"

// The device's network status and its changes. Only a platform report of
// no connection counts as offline; anything else, an unknown status
// included, is connected.
class ConnectivitySource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<bool> checkConnectivity() = 0;

signals:
    void connectivityChanged(bool connected);
};

// Over QNetworkInformation; without a backend the device counts as online
// and no change is ever reported.
class NetworkInformationConnectivity final : public ConnectivitySource {
    Q_OBJECT

public:
    NetworkInformationConnectivity();

    // Loads Qt's network information backends on a worker, called at start:
    // the first screen's check then only picks one of them instead of
    // loading them all (and the system libraries under them) first.
    static void loadBackendsAhead();

    QCoro::Task<bool> checkConnectivity() override;

private:
    bool connected() const;
};

// Kept alive; tests override it with a source they drive.
extern const state::Provider<std::shared_ptr<ConnectivitySource>> connectivitySourceProvider;
