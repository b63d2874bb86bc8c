// What features/global_config shows: the two overlays that cover the whole
// app, as the root builds them (maintenance outside, connectivity inside)
// over the main screen.

#include "features/global_config/data/connectivity_source.h"
#include "features/global_config/presentation/maintenance_mode_wrapper.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/main/presentation/main_screen.h"
#include "fixed_site_settings.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

// A connection that is as given and never changes.
class FixedConnectivity final : public ConnectivitySource {
public:
    // Holds the one answer given at construction.
    explicit FixedConnectivity(bool connected) : m_connected(connected) {}
    // Completes at once with the fixed value, so the connectivity overlay never waits on a real
    // check.
    QCoro::Task<bool> checkConnectivity() override { co_return m_connected; }

private:
    bool m_connected;
};

// Only maintenanceMode is set on the settings; every other field keeps its default.
QWidget *wrappedApp(bool maintenance, bool connected) {
    GlobalConfigResponse settings;
    settings.data.maintenanceMode = maintenance;
    // The settings are captured by value into the notifier factory, so each build gets its own
    // copy.
    std::vector<state::Override> overrides{
        connectivitySourceProvider.overrideWithValue(
            std::shared_ptr<ConnectivitySource>(std::make_shared<FixedConnectivity>(connected))),
        globalConfigNotifierProvider.overrideWith(
            [settings] { return std::make_unique<gallery::FixedSiteSettings>(settings); }),
    };
    return new gallery::ScreenHost(
        false,
        [](state::Container &c) {
            // maintenancePage passes connected as true and offlinePage turns maintenance off. Each
            // page therefore turns on just one of the two conditions.
            return new MaintenanceModeWrapper(c, new NetworkConnectivityWrapper(c, new MainScreen(c)));
        },
        std::move(overrides));
}

const gallery::Registrar maintenancePage{{QStringLiteral("overlay_maintenance"),
                                          [](state::Container &, const QString &) { return wrappedApp(true, true); }}};
const gallery::Registrar offlinePage{{QStringLiteral("overlay_no_internet"),
                                      [](state::Container &, const QString &) { return wrappedApp(false, false); }}};

} // namespace
