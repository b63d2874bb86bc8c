/*
 * Shows or removes the maintenance screen through the overlay wrapper as the settings notifier's
 * state changes.
 */
#include "features/global_config/presentation/maintenance_mode_wrapper.h"

#include "features/global_config/presentation/maintenance_mode_screen.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "state/container.h"

MaintenanceModeWrapper::MaintenanceModeWrapper(state::Container &container, QWidget *child, QWidget *parent)
    : OverlayWrapper(child, parent) {
    m_settings = container.listen(
        globalConfigNotifierProvider,
        [this](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &next) {
            // Loading and error states count as not in maintenance. A screen is built only when
            // the wanted state differs from what is shown, so repeated data keeps the existing
            // screen.
            const bool maintenance = next.isData() && next.value().data.maintenanceMode;
            if (maintenance != maintenanceShown()) setOverlay(maintenance ? new MaintenanceModeScreen : nullptr);
        },
        true);
}
