#pragma once

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// What the catalogue's meeting lectures open:
//   GET /meet/{slug}: the live session's page of a catalogue course (any
//       other name answers 404). Its script writes the page's title, and its
//       "Join with microphone" button asks for the microphone, saying on the
//       page whether it was allowed or refused.
void registerMeetingPageRoutes(fixture::Server &server);

} // namespace norvelanta::demo
