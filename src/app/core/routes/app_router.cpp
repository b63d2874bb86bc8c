#include "core/routes/app_router.h"

#include "core/providers/storage_providers.h"

// Provisional: there is no navigator yet.
const state::Provider<std::shared_ptr<AppRouter>> appRouterProvider(
    [](state::Ref) -> std::shared_ptr<AppRouter> {
        throw UnimplementedProviderError("appRouterProvider has no navigator yet");
    },
    state::Disposal::KeepAlive);
