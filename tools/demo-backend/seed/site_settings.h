#pragma once

#include <nlohmann/json.hpp>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded site settings: the object under "data".
nlohmann::ordered_json siteSettings(bool maintenance = false);

// GET /api/v1/site-setting; `maintenance` sets "maintenance_mode".
void registerSiteSettingRoutes(fixture::Server &server, bool maintenance = false);

} // namespace norvelanta::demo
