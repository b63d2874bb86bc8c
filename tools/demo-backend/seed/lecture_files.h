#pragma once

#include <string>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The attachment every catalogue course offers: a one-page PDF naming the
// course, made here (nothing large is committed).
std::string demoOutlinePdf(const std::string &slug);

// GET /storage/catalogue/files/{slug}-outline.pdf for the catalogue's
// courses; lecture videos, their download files included, are the video
// routes' (seed/videos.h).
void registerLectureFileRoutes(fixture::Server &server);

} // namespace norvelanta::demo
