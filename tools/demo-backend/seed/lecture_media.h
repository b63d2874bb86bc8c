#pragma once

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// What the catalogue's non-video lectures open:
//   GET /storage/catalogue/files/{slug}-outline.pdf: a one-page PDF naming
//       the course (any other name answers 404)
//   GET /meet/{slug}: the live session's page. Its script writes the page's
//       title, and its "Join with microphone" button asks for the microphone,
//       saying on the page whether it was allowed or refused.
void registerLectureMediaRoutes(fixture::Server &server);

} // namespace norvelanta::demo
