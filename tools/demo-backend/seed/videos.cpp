#include "seed/videos.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "seed/catalogue.h"
#include "support/fixture_server.h"

extern char **environ;

namespace norvelanta::demo {

namespace {

using fixture::Reply;
using fixture::Request;

struct VideoSize {
    const char *file;
    const char *label;
    int width;
    int height;
};

constexpr VideoSize videoSizes[] = {
    {"1080p.mp4", "1080p", 1920, 1080},
    {"720p.mp4", "720p", 1280, 720},
    {"360p.mp4", "360p", 640, 360},
    {"auto.mp4", "Auto", 1280, 720},
};

constexpr int kSmallDivisor = 4;
constexpr int kSmallSeconds = 4;
// Names what a folder holds, so that files of other sizes (an earlier
// version's) are made again.
constexpr const char *kStampFile = "videos.txt";

std::string stampFor(DemoVideoSizes sizes) {
    const int divisor = sizes == DemoVideoSizes::Small ? kSmallDivisor : 1;
    std::string stamp = "smptehdbars " + std::to_string(sizes == DemoVideoSizes::Small ? kSmallSeconds : DemoVideos::seconds) + " s";
    for (const VideoSize &size : videoSizes)
        stamp += std::string(" ") + size.file + " " + std::to_string(size.width / divisor) + "x" +
                 std::to_string(size.height / divisor);
    return stamp + "\n";
}

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Where `program` is on PATH, found before the fork: the child of a process
// with threads may only make async-signal-safe calls.
std::string onPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs ffmpeg with `arguments` (no shell), waiting for it. The child dies
// with this process, even by SIGKILL, and a SIGINT or SIGTERM that comes
// meanwhile ends it and is left pending for the caller's own wait: an
// ffmpeg left running would write on into the names the next start uses.
bool runFfmpeg(const std::vector<std::string> &arguments, std::string &error) {
    const std::string program = onPath("ffmpeg");
    if (program.empty()) {
        error = "ffmpeg could not be started (is it installed?)";
        return false;
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>("ffmpeg"));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = "ffmpeg could not be started: " + std::string(std::strerror(errno));
        return false;
    }
    if (pid == 0) {
        // The server blocks SIGINT and SIGTERM in every thread to wait for
        // them; ffmpeg must not inherit that.
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    const bool waitsForStops = sigismember(&blocked, SIGINT) == 1 && sigismember(&blocked, SIGTERM) == 1;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, waitsForStops ? WNOHANG : 0);
        if (ended == pid) break;
        if (ended < 0 && errno != EINTR) {
            error = "ffmpeg could not be waited for";
            return false;
        }
        if (!waitsForStops) continue;
        const timespec tick{0, 50'000'000};
        if (const int stop = sigtimedwait(&stops, nullptr, &tick); stop > 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            pthread_kill(pthread_self(), stop);
            error = "stopped while ffmpeg made the videos";
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "ffmpeg could not make the videos";
        return false;
    }
    return true;
}

bool readFile(const std::filesystem::path &path, std::string &bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return !bytes.empty();
}

// The start of the first range of a "Range" value, when it names one
// ("bytes=500-", "bytes=500-999"); nothing for a suffix or another form.
std::optional<unsigned long long> rangeStart(const std::string &value) {
    const std::string prefix = "bytes=";
    if (value.rfind(prefix, 0) != 0) return std::nullopt;
    std::size_t i = prefix.size();
    while (i < value.size() && value[i] == ' ')
        ++i;
    const std::size_t digits = i;
    unsigned long long start = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        if (start > (~0ull - 9) / 10) return ~0ull;
        start = start * 10 + static_cast<unsigned long long>(value[i] - '0');
    }
    if (i == digits || i >= value.size() || value[i] != '-') return std::nullopt;
    return start;
}

} // namespace

bool prepareDemoVideos(const std::filesystem::path &folder, std::string &error, DemoVideoSizes sizes) {
    std::error_code failure;
    const std::string stamp = stampFor(sizes);
    std::string stamped;
    bool complete = readFile(folder / kStampFile, stamped) && stamped == stamp;
    for (const VideoSize &size : videoSizes)
        complete = complete && std::filesystem::is_regular_file(folder / size.file, failure);
    if (complete) return true;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        return false;
    }

    // One run splits a single source into every size; each goes to a
    // temporary name first, so an interrupted run leaves no half file. The
    // picture is simple (still bars, the time written on them) and the
    // encoder at its fastest: a 2-core machine makes all four in seconds.
    const int divisor = sizes == DemoVideoSizes::Small ? kSmallDivisor : 1;
    const int seconds = sizes == DemoVideoSizes::Small ? kSmallSeconds : DemoVideos::seconds;
    const std::string box = ":fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=8:x=(w-tw)/2";
    std::string graph = "[0:v]split=" + std::to_string(std::size(videoSizes));
    for (std::size_t i = 0; i < std::size(videoSizes); ++i)
        graph += "[s" + std::to_string(i) + "]";
    for (std::size_t i = 0; i < std::size(videoSizes); ++i) {
        const VideoSize &size = videoSizes[i];
        graph += ";[s" + std::to_string(i) + "]scale=" + std::to_string(size.width / divisor) + ":" +
                 std::to_string(size.height / divisor) + ",drawtext=text='" + size.label + "':fontsize=h/8" + box +
                 ":y=h/4,drawtext=text='%{pts\\:hms}':fontsize=h/12" + box + ":y=h*3/4[o" + std::to_string(i) +
                 "]";
    }
    std::vector<std::string> arguments{"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                       "smptehdbars=size=" + std::to_string(1920 / divisor) + "x" +
                                           std::to_string(1080 / divisor) +
                                           ":rate=25:duration=" + std::to_string(seconds),
                                       "-filter_complex", graph};
    for (std::size_t i = 0; i < std::size(videoSizes); ++i) {
        const std::string output = (folder / (std::string(videoSizes[i].file) + ".part")).string();
        arguments.emplace_back("-map");
        arguments.push_back("[o" + std::to_string(i) + "]");
        // A key frame every two seconds to seek to.
        for (const char *argument : {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "30", "-pix_fmt", "yuv420p",
                                     "-g", "50", "-movflags", "+faststart", "-f", "mp4"})
            arguments.emplace_back(argument);
        arguments.push_back(output);
    }
    if (!runFfmpeg(arguments, error)) return false;
    for (const VideoSize &size : videoSizes) {
        std::filesystem::rename(folder / (std::string(size.file) + ".part"), folder / size.file, failure);
        if (failure) {
            error = "cannot store " + std::string(size.file) + ": " + failure.message();
            return false;
        }
    }
    std::ofstream out(folder / kStampFile, std::ios::binary | std::ios::trunc);
    out << stamp;
    if (!out.flush()) {
        error = "cannot write " + (folder / kStampFile).string();
        return false;
    }
    return true;
}

std::string demoVideoFileFor(const std::string &name) {
    if (!endsWith(name, ".mp4")) return {};
    std::string stem = name.substr(0, name.size() - 4);
    std::string file = "auto.mp4";
    for (const auto &[end, quality] : {std::pair{"-1080", "1080p.mp4"}, std::pair{"-720", "720p.mp4"},
                                       std::pair{"-360", "360p.mp4"}, std::pair{"-original", "auto.mp4"}}) {
        if (endsWith(stem, end)) {
            stem.resize(stem.size() - std::string(end).size());
            file = quality;
            break;
        }
    }
    // "<slug>-intro" or "<slug>-<lecture>", lectures numbered 1 to 8.
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos || dash == 0) return {};
    const std::string part = stem.substr(dash + 1);
    const bool lecture = part.size() == 1 && part[0] >= '1' && part[0] <= '8';
    if (part != "intro" && !lecture) return {};
    if (!isCatalogueCourse(stem.substr(0, dash))) return {};
    return file;
}

void registerVideoRoutes(fixture::Server &server, const std::filesystem::path &folder) {
    auto files = std::make_shared<std::map<std::string, std::string>>();
    for (const VideoSize &size : videoSizes) {
        std::string bytes;
        if (readFile(folder / size.file, bytes)) (*files)[size.file] = std::move(bytes);
    }
    server.onPrefix("GET", "/storage/catalogue/videos/", [files](const Request &request, const std::string &name) {
        const std::string file = demoVideoFileFor(name);
        const auto found = file.empty() ? files->end() : files->find(file);
        if (found == files->end()) return Reply::message("Not found.", 404);
        const std::string &bytes = found->second;
        Reply reply = Reply::text(bytes);
        reply.contentType = "video/mp4";
        // One download file comes without a length, as some servers send
        // them: the app then shows a running bar instead of a share.
        reply.chunked = name.size() > 15 && name.compare(name.size() - 15, 15, "-2-original.mp4") == 0;
        // The HTTP library cuts the body to the range; a start past the end
        // it would answer with a wrapped length, so that is answered here.
        if (const auto header = request.header("Range"); header && header->rfind("bytes=", 0) == 0) {
            if (const auto start = rangeStart(*header); start && *start >= bytes.size()) {
                Reply unsatisfiable = Reply::text("", 416);
                unsatisfiable.headers.emplace_back("Content-Range", "bytes */" + std::to_string(bytes.size()));
                return unsatisfiable;
            }
            reply.status = 206;
        }
        return reply;
    });
}

} // namespace norvelanta::demo
