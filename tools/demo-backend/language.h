#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace norvelanta::fixture {
struct Reply;
struct Request;
} // namespace norvelanta::fixture

namespace norvelanta::demo {

// The languages the demo answers in, as the app names them in the "lang"
// header of every request.
enum class Language { English, Arabic };

// "ar" gives Arabic; anything else, or no header, English.
Language languageOf(const fixture::Request &request);

// One text in both languages (UTF-8).
struct Text {
    const char *en;
    const char *ar;

    std::string in(Language language) const { return language == Language::Arabic ? ar : en; }
    // In the request's language, each "{name}" replaced by its value.
    std::string in(const fixture::Request &request,
                   std::initializer_list<std::pair<const char *, std::string>> values = {}) const;
};

// Where the client reached us ("http://" and the Host header, or
// 127.0.0.1 when the header is odd), for the addresses of pictures and
// pages in our answers.
std::string originOf(const fixture::Request &request);

// The answers every resource group gives alike, in the request's language.
fixture::Reply unauthenticated(const fixture::Request &request);
fixture::Reply noRoute(const fixture::Request &request);

} // namespace norvelanta::demo
