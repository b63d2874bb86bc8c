/*
 * Serves the live-session page for catalogue courses. The route checks the slug against the
 * catalogue first, then builds the HTML with the slug placed both in the page and in its script.
 */
#include "seed/meeting_pages.h"

#include <string>

#include "seed/catalogue.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

using fixture::Reply;
using fixture::Request;

// The catalogue's slugs are letters, digits and dashes: one goes into the
// page as it is.
std::string meetingPage(const std::string &slug) {
    // The slug is pasted in twice: as the text of the "course" paragraph, and inside a
    // single-quoted script string that sets the title. Once access is granted, the button's
    // handler stops every microphone track; otherwise it reports the error's name.
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Live session</title>
<style>body{font-family:sans-serif;margin:40px;color:#333}button{font-size:16px;padding:8px 16px}</style>
</head><body>
<h1>Live review session</h1>
<p id="course">)" + slug + R"(</p>
<p id="status">Waiting for the host.</p>
<button id="join">Join with microphone</button>
<script>
document.title = 'Live session: )" + slug + R"(';
document.getElementById('join').addEventListener('click', function () {
  var status = document.getElementById('status');
  navigator.mediaDevices.getUserMedia({audio: true}).then(function (stream) {
    stream.getTracks().forEach(function (t) { t.stop(); });
    status.textContent = 'Microphone allowed.';
  }, function (error) {
    status.textContent = error.name === 'NotAllowedError' ? 'Microphone refused.'
                                                          : 'No microphone: ' + error.name;
  });
});
</script>
</body></html>
)";
}

} // namespace

void registerMeetingPageRoutes(fixture::Server &server) {
    server.onPrefix("GET", "/meet/", [](const Request &, const std::string &slug) {
        // Only catalogue slugs reach the page builder; any other name after "/meet/" answers 404.
        if (!isCatalogueCourse(slug)) return Reply::message("Not found.", 404);
        Reply reply = Reply::text(meetingPage(slug));
        // Set after the reply is built, to mark the body as HTML in UTF-8.
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
}

} // namespace norvelanta::demo
