#pragma once

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// Registers every resource group's routes and the demo's fallback.
void registerAllRoutes(fixture::Server &server);

}  // namespace norvelanta::demo
