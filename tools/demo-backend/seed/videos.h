#pragma once

#include <filesystem>
#include <string>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The catalogue's videos: a few seconds of a moving test picture in three
// sizes, each with its quality written on it ("1080p", "720p", "360p"), and
// an "Auto" one that also stands for the plain and the download files.
struct DemoVideos {
    static constexpr const char *files[] = {"auto.mp4", "1080p.mp4", "720p.mp4", "360p.mp4"};
    static constexpr int seconds = 4;
};

// Makes the videos in `folder` with ffmpeg unless they are all there
// already; false with the reason in `error` when it cannot.
bool prepareDemoVideos(const std::filesystem::path &folder, std::string &error);

// Which file of the prepared folder serves a catalogue video name
// ("<slug>-intro-720.mp4", "<slug>-4-original.mp4"); empty for a name the
// catalogue cannot give.
std::string demoVideoFileFor(const std::string &name);

// GET /storage/catalogue/videos/{name} from the prepared `folder` (read
// once, here), with byte ranges; a range that starts past the end is
// answered 416.
void registerVideoRoutes(fixture::Server &server, const std::filesystem::path &folder);

} // namespace norvelanta::demo
