/*
 * Serves a one-page PDF for each catalogue course at {slug}-outline.pdf, building it in memory.
 * demoOutlinePdf writes the numbered objects one after another, records each object's byte offset,
 * then writes the cross-reference table and trailer from those offsets.
 */
#include "seed/lecture_files.h"

#include <cstdio>
#include <vector>

#include "seed/catalogue.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

const std::string kOutlineSuffix = "-outline.pdf";

} // namespace

std::string demoOutlinePdf(const std::string &slug) {
    // The slug is one of the catalogue's: letters, digits and dashes only.
    const std::string text = "BT /F1 24 Tf 72 720 Td (Course outline: " + slug + ") Tj ET";
    // Object i is written as number i + 1, so the references such as 2 0 R and 5 0 R depend on
    // this order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the "N 0 obj" header, which is where a cross-reference entry
        // must point.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count includes object 0, the free entry; each following line is 20 bytes, as the table
    // format needs.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

void registerLectureFileRoutes(fixture::Server &server) {
    server.onPrefix("GET", "/storage/catalogue/files/", [](const fixture::Request &, const std::string &name) {
        // The name must be longer than the suffix, so a bare "-outline.pdf" fails;
        // "algo-outline.pdf" yields slug "algo", and a slug outside the catalogue gives 404.
        const bool outline = name.size() > kOutlineSuffix.size() &&
                             name.compare(name.size() - kOutlineSuffix.size(), kOutlineSuffix.size(), kOutlineSuffix) == 0;
        const std::string slug = outline ? name.substr(0, name.size() - kOutlineSuffix.size()) : std::string();
        if (!outline || !isCatalogueCourse(slug)) return fixture::Reply::message("Not found.", 404);
        fixture::Reply reply = fixture::Reply::text(demoOutlinePdf(slug));
        reply.contentType = "application/pdf";
        return reply;
    });
}

} // namespace norvelanta::demo
