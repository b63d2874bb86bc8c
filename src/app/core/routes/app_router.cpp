/*
 * Builds one RouterHandle behind the AppRouter interface, kept alive with the container.
 */
#include "core/routes/app_router.h"

#include "core/routes/router_handle.h"

const state::Provider<std::shared_ptr<AppRouter>>
    appRouterProvider([](state::Ref) -> std::shared_ptr<AppRouter> { return std::make_shared<RouterHandle>(); },
                      state::Disposal::KeepAlive);
