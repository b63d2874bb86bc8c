#pragma once

#include <filesystem>
#include <string>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The catalogue's videos: half a minute of a test picture with its running
// time, in the sizes of their qualities (1920 by 1080, 1280 by 720, 640 by
// 360), each with its quality written on it ("1080p", "720p", "360p"), and an
// "Auto" one of 1280 by 720 that also stands for the plain and the download
// files.
struct DemoVideos {
    static constexpr const char *files[] = {"auto.mp4", "1080p.mp4", "720p.mp4", "360p.mp4"};
    static constexpr int seconds = 30;
};

// Real: the sizes and length above. Small: a quarter of each size and a few
// seconds, for tests that only need the files to be there.
enum class DemoVideoSizes { Real, Small };

// Makes the videos in `folder` with ffmpeg unless they are all there
// already in these sizes; false with the reason in `error` when it cannot.
bool prepareDemoVideos(const std::filesystem::path &folder, std::string &error,
                       DemoVideoSizes sizes = DemoVideoSizes::Real);

// Which file of the prepared folder serves a catalogue video name
// ("<slug>-intro-720.mp4", "<slug>-4-original.mp4"); empty for a name the
// catalogue cannot give.
std::string demoVideoFileFor(const std::string &name);

// GET /storage/catalogue/videos/{name} from the prepared `folder` (read
// once, here), with byte ranges; a range that starts past the end is
// answered 416.
void registerVideoRoutes(fixture::Server &server, const std::filesystem::path &folder);

} // namespace norvelanta::demo
