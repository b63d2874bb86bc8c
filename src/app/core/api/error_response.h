#pragma once

#include <stdexcept>

#include <QStringList>

#include <nlohmann/json.hpp>

// The body of an error answer is not one this reader understands.
class ErrorResponseReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The messages of the backend's error body.
struct ErrorResponse {
    QStringList messages;

    // "data" when it is a non-empty list, else "message": a text, a list of
    // texts, or an object whose entries (in the body's order) are a text or
    // a list of texts joined by ",\n"; absent or any other scalar gives the
    // generic retry text. Throws ErrorResponseReadError when the body is not
    // an object or a message is neither a text nor a list of texts.
    static ErrorResponse fromJson(const nlohmann::ordered_json &body);
};
