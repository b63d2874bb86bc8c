#pragma once

#include <nlohmann/json.hpp>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded notifications, newest first.
nlohmann::ordered_json notifications();

// GET /api/v1/notifications?page=P: ten a page, for a signed-in caller.
void registerNotificationRoutes(fixture::Server &server);

} // namespace norvelanta::demo
