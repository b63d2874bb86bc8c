/*
 * Keeps the no-internet overlay in step with the connectivity source. Live change signals and one
 * check made at construction both go through applyStatus. rebuild then decides from the connected
 * and browsing-offline flags whether the screen should cover the child.
 */
#include "features/global_config/presentation/network_connectivity_wrapper.h"

#include <QPointer>

#include "core/routes/app_router.h"
#include "features/global_config/data/connectivity_source.h"
#include "features/global_config/presentation/no_internet_screen.h"
#include "state/container.h"

NetworkConnectivityWrapper::NetworkConnectivityWrapper(state::Container &container, QWidget *child, QWidget *parent)
    : OverlayWrapper(child, parent), m_container(container),
      m_connectivity(container.read(connectivitySourceProvider)) {
    // Changes arrive on this object's thread and are applied in order; the
    // connection ends with this wrapper.
    connect(m_connectivity.get(), &ConnectivitySource::connectivityChanged, this,
            [this](bool connected) { applyStatus(connected); });
    (void)checkConnectivity();
}

NoInternetScreen *NetworkConnectivityWrapper::noInternetScreen() const {
    return qobject_cast<NoInternetScreen *>(overlay());
}

QCoro::Task<> NetworkConnectivityWrapper::checkConnectivity() {
    // The guard and the copied source let the check finish after the wrapper is deleted without
    // the wrapper being touched.
    const QPointer<NetworkConnectivityWrapper> self(this);
    const auto source = m_connectivity;
    const bool connected = co_await source->checkConnectivity();
    if (self.isNull()) co_return;
    applyStatus(connected);
}

void NetworkConnectivityWrapper::applyStatus(bool connected) {
    m_connected = connected;
    if (connected) m_browsingOffline = false;
    rebuild();
}

void NetworkConnectivityWrapper::browseOffline() {
    m_browsingOffline = true;
    // The flag is set before rebuild removes the screen, and the route is pushed after that, on
    // the uncovered navigator.
    rebuild();
    (void)m_container.read(appRouterProvider)->push(QStringLiteral("/downloads"));
}

void NetworkConnectivityWrapper::rebuild() {
    const bool covered = !m_connected && !m_browsingOffline;
    // Returns when the cover already matches the flags, so repeated statuses neither rebuild the
    // screen nor move the focus.
    if (covered == (overlay() != nullptr)) return;
    if (!covered) {
        setOverlay(nullptr);
        return;
    }
    // The screen's buttons call back into this wrapper, which outlives it.
    setOverlay(new NoInternetScreen([this] { (void)checkConnectivity(); }, [this] { browseOffline(); }));
}
