#pragma once

#include <QCoroTask>

#include "features/global_config/models/global_config_data.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The site settings, fetched once when first watched and kept for the run;
// invalidating the provider fetches them anew for the whole app.
class GlobalConfigNotifier : public state::Notifier<state::AsyncValue<GlobalConfigResponse>> {
public:
    state::AsyncValue<GlobalConfigResponse> build() override;

    // Loading, then the repository's answer or its ErrorHandler.
    QCoro::Task<void> getSystemGlobalConfig();

protected:
    void didBuild() override;
};

extern const state::NotifierProvider<GlobalConfigNotifier> globalConfigNotifierProvider;
