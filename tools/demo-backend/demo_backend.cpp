#include "demo_backend.h"

#include <nlohmann/json.hpp>

#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "seed/notifications.h"
#include "seed/site_settings.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

void registerAllRoutes(fixture::Server &server)
{
    server.setFallback([](const fixture::Request &request) {
        const nlohmann::ordered_json body = {
            {"message", "demo-backend: no route for " + request.method + " " + request.path}};
        return fixture::Reply::json(body.dump(), 404);
    });
    // One call per resource group.
    registerSiteSettingRoutes(server);
    registerAccountRoutes(server);
    registerNotificationRoutes(server);
    registerCatalogueRoutes(server);
}

}  // namespace norvelanta::demo
