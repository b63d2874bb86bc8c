/*
 * Serves two generated pages under fixed prefixes: an outline PDF for any slug ending in
 * -outline.pdf and a live-session HTML page under /meet/. Both accept any slug that plainSlug
 * allows, with no catalogue check, and insert it into the output as is. outlinePdf writes five
 * numbered objects, records each byte offset and builds the cross-reference table from them. The
 * meeting page asks the browser for the microphone on a click and shows whether access was
 * granted.
 */
#include "seed/lecture_media.h"

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

using fixture::Reply;
using fixture::Request;

// An empty end always matches.
bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Letters, digits and "-" only: a slug goes into the page and the PDF as is.
bool plainSlug(const std::string &slug) {
    if (slug.empty()) return false;
    // Only lowercase ASCII letters, digits and "-" pass; uppercase letters, dots and slashes give
    // false.
    for (const char c : slug)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// A one-page PDF with two lines of text, its cross-reference table counted
// from the bytes written.
std::string outlinePdf(const std::string &slug) {
    // The second line moves 36 points down and drops to 14-point type. Here the font is object 4
    // and the content stream object 5, so the page's references must match this list.
    const std::string text = "BT /F1 24 Tf 72 720 Td (Course outline) Tj 0 -36 Td /F1 14 Tf (" + slug +
                             ") Tj ET";
    // Object i is numbered i + 1; each offset is taken before its "N 0 obj" header.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // /Size and the first cross-reference line both count object 0, the free entry.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // Each entry is 20 bytes plus the terminator, which fits in 24.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The slug goes unescaped into the HTML and into a script string literal, so callers pass only
// slugs that plainSlug accepts.
std::string meetingPage(const std::string &slug) {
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

void registerLectureMediaRoutes(fixture::Server &server) {
    // A name without the suffix yields an empty slug, which plainSlug rejects, so it gets 404.
    server.onPrefix("GET", "/storage/catalogue/files/", [](const Request &, const std::string &name) {
        const std::string end = "-outline.pdf";
        const std::string slug = endsWith(name, end) ? name.substr(0, name.size() - end.size()) : std::string();
        if (!plainSlug(slug)) return Reply::message("Not found.", 404);
        Reply reply = Reply::text(outlinePdf(slug));
        reply.contentType = "application/pdf";
        return reply;
    });
    // The slug is the rest of the path after /meet/; the page's script stops every track at once,
    // so the microphone is released as soon as access is confirmed.
    server.onPrefix("GET", "/meet/", [](const Request &, const std::string &slug) {
        if (!plainSlug(slug)) return Reply::message("Not found.", 404);
        Reply reply = Reply::text(meetingPage(slug));
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
}

} // namespace norvelanta::demo
