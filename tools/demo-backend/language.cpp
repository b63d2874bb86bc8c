/*
 * Helpers shared by the demo's routes: they pick the reply language from the request, fill
 * "{name}" marks in texts, work out the origin for URLs, and build the common 401 and 404 answers.
 */
#include "language.h"

#include <algorithm>
#include <cctype>

#include "support/fixture_server.h"

namespace norvelanta::demo {

Language languageOf(const fixture::Request &request) {
    // Only a "lang" header equal to "ar" gives Arabic; a missing header gives English.
    return request.header("lang") == "ar" ? Language::Arabic : Language::English;
}

std::string Text::in(const fixture::Request &request,
                     std::initializer_list<std::pair<const char *, std::string>> values) const {
    std::string text = in(languageOf(request));
    for (const auto &[name, value] : values) {
        const std::string mark = std::string("{") + name + "}";
        // The next search starts after the inserted value, so a value that itself contains the
        // mark is not replaced again and cannot loop.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::string originOf(const fixture::Request &request) {
    const std::string host = request.header("host").value_or("");
    const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']';
    });
    return "http://" + (plain ? host : std::string("127.0.0.1"));
}

fixture::Reply unauthenticated(const fixture::Request &request) {
    static constexpr Text text{"Unauthenticated.", "غير مصرح لك. سجّل الدخول أولاً."};
    return fixture::Reply::message(text.in(request), 401);
}

fixture::Reply noRoute(const fixture::Request &request) {
    static constexpr Text text{"demo-backend: no route for {route}", "الخادم التجريبي: لا يوجد مسار لـ {route}"};
    // The missing route's method and path, for example "GET /x", fill the {route} mark in the
    // reply's language.
    return fixture::Reply::message(text.in(request, {{"route", request.method + " " + request.path}}), 404);
}

} // namespace norvelanta::demo
