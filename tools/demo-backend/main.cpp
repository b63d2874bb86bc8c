// demo-backend: the seeded backend on 127.0.0.1 that the app can be used
// against end to end. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include <pthread.h>

#include "demo_backend.h"
#include "seed/remote_config.h"
#include "seed/site_settings.h"
#include "seed/videos.h"
#include "support/fixture_server.h"

namespace {

// Used when no --port flag is given.
constexpr int defaultPort = 8080;

// Where the demo's videos are made at the first start and kept.
std::filesystem::path videoFolder() {
    // A non-empty XDG_CACHE_HOME wins, then a non-empty HOME's .cache, and only then the system
    // temporary folder.
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "norvelanta-demo" / "videos";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "norvelanta-demo" / "videos";
    return std::filesystem::temp_directory_path() / "norvelanta-demo-videos";
}

void printUsage(std::ostream &out) {
    out << "usage: demo-backend [--port N] [--min-app-version V] [--force-update] [--maintenance]\n"
           "Serves the seeded demo backend over plain HTTP on 127.0.0.1:N (default "
        << defaultPort
        << "; 0 picks a free port) until SIGINT or SIGTERM.\n"
           "Its remote configuration asks for version V (default 1.0.0), forced with\n"
           "--force-update; --maintenance turns the site settings' maintenance mode on.\n"
           "The catalogue's videos are made by ffmpeg at the first start and kept in\n"
           "$XDG_CACHE_HOME/norvelanta-demo/videos (~/.cache without it).\n";
}

bool parsePort(std::string_view text, int &port) {
    // Five digits at most keeps the value under 100000, so the int cannot overflow. "65536" is
    // still refused by the range check, while "0" is accepted.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    int port = defaultPort;
    norvelanta::demo::RemoteConfigOptions remoteConfig;
    bool maintenance = false;
    // Flags apply in order, so a later --port or --min-app-version overrides an earlier one. The
    // exit codes are 0 for --help, 2 for a bad argument and 1 for an error once the server is set
    // up.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return 0;
        }
        if (arg == "--force-update") {
            remoteConfig.forceUpdate = true;
            continue;
        }
        if (arg == "--maintenance") {
            maintenance = true;
            continue;
        }
        // The "=" form takes the text after its 18-character prefix. A bare flag without a
        // following argument matches nothing here and ends as an unknown argument, and the same
        // holds for a trailing --port.
        if ((arg == "--min-app-version" && i + 1 < argc) || arg.starts_with("--min-app-version=")) {
            remoteConfig.minAppVersion =
                arg.starts_with("--min-app-version=") ? std::string(arg.substr(18)) : argv[++i];
            if (remoteConfig.minAppVersion.empty()) {
                std::cerr << "demo-backend: --min-app-version needs a version\n";
                return 2;
            }
            continue;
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
        // The flags' variants replace the defaults registered above.
        norvelanta::demo::registerSiteSettingRoutes(server, maintenance);
        norvelanta::demo::registerRemoteConfigRoutes(server, remoteConfig);
        // The first start makes the videos with ffmpeg before "listening on" is printed. If that
        // fails, the backend still serves everything except the video routes.
        const std::filesystem::path videos = videoFolder();
        if (std::string error; norvelanta::demo::prepareDemoVideos(videos, error))
            norvelanta::demo::registerVideoRoutes(server, videos);
        else
            std::cerr << "demo-backend: no videos: " << error << std::endl;
        std::cout << "demo-backend listening on " << server.baseUrl() << std::endl;

        int received = 0;
        // Blocks until SIGINT or SIGTERM arrives; the server is then stopped before it is
        // destroyed.
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception &e) {
        std::cerr << "demo-backend: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
