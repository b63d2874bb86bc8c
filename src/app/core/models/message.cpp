/*
 * Reads both single-message answers: the value must be an object holding a text "message", else
 * JsonReadError is thrown.
 */
#include "core/models/message.h"

#include "core/models/json_read.h"

Message Message::fromJson(const nlohmann::ordered_json &json)
{
    return {jsonread::requiredString(jsonread::object(json, "Message"), "message")};
}

MessageResponse MessageResponse::fromJson(const nlohmann::ordered_json &json)
{
    return {jsonread::requiredString(jsonread::object(json, "MessageResponse"), "message")};
}
