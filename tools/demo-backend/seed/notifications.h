#pragma once

#include <nlohmann/json.hpp>

#include "language.h"

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded notifications, newest first.
nlohmann::ordered_json notifications(Language language);

// For a signed-in caller, each account with its own read state:
//   GET /api/v1/notifications?page=P (ten a page),
//   GET /api/v1/notifications/unread/count, PUT /api/v1/notifications/read-all.
void registerNotificationRoutes(fixture::Server &server);

} // namespace norvelanta::demo
