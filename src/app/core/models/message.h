#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The single-message answer of adding a course discussion.
struct Message {
    QString message;

    // "message" is required and must be a text; throws JsonReadError.
    static Message fromJson(const nlohmann::ordered_json &json);
    bool operator==(const Message &) const = default;
};

// The single-message answer of registration, sending a code and account
// deletion.
struct MessageResponse {
    QString message;

    static MessageResponse fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MessageResponse &) const = default;
};
