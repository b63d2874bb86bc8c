#pragma once

#include <memory>

#include <QCoroTask>

#include "features/global_config/presentation/widgets/overlay_wrapper.h"

namespace state {
class Container;
}
class ConnectivitySource;
class NoInternetScreen;

// The layer between the maintenance wrapper and the navigator: while the
// device is offline the no-internet screen covers every page, unless the
// user chose to browse the downloaded courses; a connected status clears
// that choice, so the next loss of connection shows the screen again.
class NetworkConnectivityWrapper : public OverlayWrapper {
    Q_OBJECT

public:
    NetworkConnectivityWrapper(state::Container &container, QWidget *child, QWidget *parent = nullptr);

    bool connected() const { return m_connected; }
    bool browsingOffline() const { return m_browsingOffline; }
    NoInternetScreen *noInternetScreen() const;

private:
    QCoro::Task<> checkConnectivity();
    void applyStatus(bool connected);
    void browseOffline();
    void rebuild();

    state::Container &m_container;
    std::shared_ptr<ConnectivitySource> m_connectivity;
    bool m_connected = true;
    bool m_browsingOffline = false;
};
