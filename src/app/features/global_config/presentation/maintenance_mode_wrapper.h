#pragma once

#include "features/global_config/presentation/widgets/overlay_wrapper.h"
#include "state/subscription.h"

namespace state {
class Container;
}

// The outermost layer around the navigator. It is the first watcher of the
// site settings, so they are fetched with the first frame; while they say
// "maintenance_mode" the maintenance screen covers everything below it, the
// offline overlay included. Loading or failed settings cover nothing.
class MaintenanceModeWrapper : public OverlayWrapper {
    Q_OBJECT

public:
    MaintenanceModeWrapper(state::Container &container, QWidget *child, QWidget *parent = nullptr);

    bool maintenanceShown() const { return overlay() != nullptr; }

private:
    state::Subscription m_settings;
};
