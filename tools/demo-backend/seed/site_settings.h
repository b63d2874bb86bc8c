#pragma once

#include <nlohmann/json.hpp>

#include "language.h"

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded site settings: the object under "data"; the about text in
// `language`.
nlohmann::ordered_json siteSettings(bool maintenance = false, Language language = Language::English);

// GET /api/v1/site-setting in the request's "lang"; `maintenance` sets
// "maintenance_mode".
void registerSiteSettingRoutes(fixture::Server &server, bool maintenance = false);

} // namespace norvelanta::demo
