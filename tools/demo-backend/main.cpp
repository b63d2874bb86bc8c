// demo-backend: the seeded backend on 127.0.0.1 that the app can be used
// against end to end. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include <pthread.h>

#include "demo_backend.h"
#include "support/fixture_server.h"

namespace {

constexpr int defaultPort = 8080;

void printUsage(std::ostream &out)
{
    out << "usage: demo-backend [--port N]\n"
           "Serves the seeded demo backend over plain HTTP on 127.0.0.1:N (default "
        << defaultPort << "; 0 picks a free port) until SIGINT or SIGTERM.\n";
}

bool parsePort(std::string_view text, int &port)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535)
        return false;
    port = value;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    int port = defaultPort;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return 0;
        }
        if (arg == "--port" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.starts_with("--port=")) {
            value = arg.substr(7);
        } else {
            std::cerr << "demo-backend: unknown argument \"" << arg << "\"\n";
            printUsage(std::cerr);
            return 2;
        }
        if (!parsePort(value, port)) {
            std::cerr << "demo-backend: \"" << value << "\" is not a port (0 to 65535)\n";
            return 2;
        }
    }

    // Blocked before any thread starts, so the server's threads inherit the
    // mask and sigwait below is the one place the signals arrive.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        norvelanta::fixture::Server server(norvelanta::fixture::Scheme::Http, port);
        norvelanta::demo::registerAllRoutes(server);
        std::cout << "demo-backend listening on " << server.baseUrl() << std::endl;

        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception &e) {
        std::cerr << "demo-backend: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
