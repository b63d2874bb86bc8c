#pragma once

#include <nlohmann/json.hpp>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded site settings: the object under "data".
nlohmann::ordered_json siteSettings();

// GET /api/v1/site-setting
void registerSiteSettingRoutes(fixture::Server &server);

}  // namespace norvelanta::demo
