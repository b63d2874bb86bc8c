#include "seed/videos.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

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

// Runs ffmpeg with `arguments` (no shell), waiting for it.
bool runFfmpeg(const std::vector<std::string> &arguments, std::string &error) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>("ffmpeg"));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        error = "ffmpeg could not be started (is it installed?)";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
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
