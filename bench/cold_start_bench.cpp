// Cold start: the app's first painted frame against a bare Qt window's, each
// a fresh process on the same display, timed from just before the process
// is made to the moment it reports its first frame (the host's
// NORVELANTA_REPORT_FIRST_FRAME marker). The two are launched in turns,
// COLD_START_RUNS times each (default 15) after one warm-up each; medians are
// compared. The app runs as on a first start (empty config, data and cache
// folders of its own) against a closed loopback port, so it needs no
// network. Run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/cold_start_bench
// COLD_START_COMPARE=/path/to/norvelanta adds another build of the host (a
// copy of it with its data folder, from before a change, say) to the same
// turns, so that both builds' ratios come from the same conditions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kFirstFrameLimit = std::chrono::seconds(60);

struct Launch {
    double firstFrameMs = 0;
    double maxRssMb = 0;
};

// A loopback port nothing listens on: connections to it are refused at once.
int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot find a free loopback port");
    ::close(fd);
    return ntohs(address.sin_port);
}

// The environment of one run: this one's, with folders of its own, so every
// run is a first start and no run sees another's single-instance socket.
std::vector<std::string> environmentFor(const fs::path &home, int port) {
    std::map<std::string, std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    variables["HOME"] = home.string();
    variables["XDG_CONFIG_HOME"] = (home / "config").string();
    variables["XDG_DATA_HOME"] = (home / "data").string();
    variables["XDG_CACHE_HOME"] = (home / "cache").string();
    variables["XDG_RUNTIME_DIR"] = (home / "runtime").string();
    variables["TMPDIR"] = (home / "tmp").string();
    variables["NORVELANTA_BASE_URL"] = url;
    variables["NORVELANTA_REMOTE_CONFIG_ENDPOINT"] = url;
    variables["NORVELANTA_REPORT_FIRST_FRAME"] = "1";
    variables["QT_QPA_PLATFORM"] = "xcb";
    // Without a session bus, a dead address fails at once instead of
    // starting one.
    if (!variables.contains("DBUS_SESSION_BUS_ADDRESS"))
        variables["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (home / "no-bus").string();
    std::vector<std::string> result;
    for (const auto &[name, value] : variables)
        result.push_back(name + "=" + value);
    return result;
}

Launch launch(const std::string &program, const fs::path &scratch, int port) {
    const fs::path home = scratch / std::to_string(::getpid());
    fs::remove_all(home);
    for (const char *folder : {"config", "data", "cache", "runtime", "tmp"})
        fs::create_directories(home / folder);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> environment = environmentFor(home, port);
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out[1]);

    std::optional<Clock::time_point> firstFrame;
    std::string seen;
    while (!firstFrame) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + kFirstFrameLimit - Clock::now()).count();
        pollfd ready{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break; // the process ended without a frame
        seen.append(buffer, std::size_t(got));
        if (seen.find("first-frame\n") != std::string::npos) firstFrame = Clock::now();
    }
    ::close(out[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    fs::remove_all(home);
    if (!firstFrame) throw std::runtime_error(program + " painted no frame within the limit");
    Launch result;
    result.firstFrameMs = std::chrono::duration<double, std::milli>(*firstFrame - start).count();
    result.maxRssMb = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return result;
}

// A launch that fails (no frame: the display refused the connection, say)
// is tried again, up to kAttempts times, and counted; only a program that
// never starts fails the run.
constexpr int kAttempts = 3;

struct Retries {
    int count = 0;
    std::string last;
};

Launch launchRetrying(const std::string &program, const fs::path &scratch, int port, Retries &retries) {
    for (int attempt = 1;; ++attempt) {
        try {
            return launch(program, scratch, port);
        } catch (const std::exception &error) {
            if (attempt == kAttempts) throw;
            ++retries.count;
            retries.last = error.what();
            std::fprintf(stderr, "cold start: retrying a failed launch (%s)\n", error.what());
        }
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each program of one run, and its ratio to the bare window's.
void printSummary(const char *name, const std::vector<double> &ms, const std::vector<double> &mb, double bareMs,
                  double bareMb) {
    std::printf("cold start, median of %zu: %s %.1f ms, bare Qt window %.1f ms, ratio %.2f (goal 1.4 or less); "
                "max RSS %s %.1f MB, bare %.1f MB, ratio %.2f\n",
                ms.size(), name, median(ms), bareMs, median(ms) / bareMs, name, median(mb), bareMb,
                median(mb) / bareMb);
}

int runsWanted() {
    const char *text = std::getenv("COLD_START_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 15;
    return std::max(1, runs);
}

void BM_ColdStartFirstFrame(benchmark::State &state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("DISPLAY is not set: run under xvfb-run");
        return;
    }
    const std::string app = NORVELANTA_HOST_BINARY;
    const std::string bare = BARE_QT_WINDOW_BINARY;
    const fs::path scratch = fs::temp_directory_path() / "norvelanta-cold-start";
    const int port = closedLoopbackPort();
    const int runs = runsWanted();
    const char *compareWith = std::getenv("COLD_START_COMPARE");
    const std::string other = compareWith != nullptr ? compareWith : "";

    for (auto _ : state) {
        std::vector<double> appMs, bareMs, appMb, bareMb, otherMs, otherMb;
        Retries retries;
        int dropped = 0;
        // One of each first, so all find their files in the page cache.
        for (const std::string *program : {&bare, &app, &other}) {
            if (program->empty()) continue;
            try {
                launchRetrying(*program, scratch, port, retries);
            } catch (const std::exception &) {
                // Counted among the retries; the timed runs tell.
            }
        }
        for (int i = 0; i < runs; ++i) {
            try {
                const Launch b = launchRetrying(bare, scratch, port, retries);
                // The compared build goes first every other turn, so that
                // neither always follows the other.
                std::optional<Launch> o;
                if (!other.empty() && i % 2 == 1) o = launchRetrying(other, scratch, port, retries);
                const Launch a = launchRetrying(app, scratch, port, retries);
                if (!other.empty() && i % 2 == 0) o = launchRetrying(other, scratch, port, retries);
                bareMs.push_back(b.firstFrameMs);
                bareMb.push_back(b.maxRssMb);
                appMs.push_back(a.firstFrameMs);
                appMb.push_back(a.maxRssMb);
                if (o) {
                    otherMs.push_back(o->firstFrameMs);
                    otherMb.push_back(o->maxRssMb);
                }
            } catch (const std::exception &error) {
                // The pair is left out; the run goes on.
                ++dropped;
                retries.last = error.what();
            }
        }
        if (appMs.empty()) {
            state.SkipWithError(("no launch painted a frame: " + retries.last).c_str());
            break;
        }
        const double app = median(appMs);
        const double bareWindow = median(bareMs);
        state.SetIterationTime(app / 1000.0);
        state.counters["app_ms"] = app;
        state.counters["bare_ms"] = bareWindow;
        state.counters["ratio"] = app / bareWindow;
        state.counters["app_maxrss_MB"] = median(appMb);
        state.counters["bare_maxrss_MB"] = median(bareMb);
        state.counters["runs"] = double(appMs.size());
        state.counters["retried_launches"] = retries.count;
        printSummary("app", appMs, appMb, bareWindow, median(bareMb));
        if (!otherMs.empty()) {
            printSummary("compared build", otherMs, otherMb, bareWindow, median(bareMb));
            state.counters["compared_ms"] = median(otherMs);
            state.counters["compared_ratio"] = median(otherMs) / bareWindow;
        }
        if (retries.count > 0 || dropped > 0)
            std::printf("cold start: %d failed launch(es) retried, %d run(s) left out after %d attempts; the "
                        "last failure: %s\n",
                        retries.count, dropped, kAttempts, retries.last.c_str());
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

BENCHMARK(BM_ColdStartFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
