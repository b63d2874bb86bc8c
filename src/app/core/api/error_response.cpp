/*
 * Reads the backend's error body into its list of messages. fromJson picks the field, parse
 * dispatches on its JSON type, and text requires every single message to be a string. Any wrong
 * type throws ErrorResponseReadError.
 */
#include "core/api/error_response.h"

#include "core/api/failure.h"
#include "core/models/json_read.h"

namespace {

using json = nlohmann::ordered_json;

QString text(const json &value)
{
    // A number or null inside a list or object throws, so it never shows as a stray message.
    if (!value.is_string())
        throw ErrorResponseReadError("error body: a message is not a text");
    return jsonread::shownTextOf(value, "message", jsonread::kParagraphLimit);
}

QStringList texts(const json &list)
{
    QStringList result;
    for (const json &element : list)
        result.append(text(element));
    return result;
}

QStringList parse(const json *value)
{
    if (value == nullptr)
        return {failureText(FailureText::SomethingWentWrongTryAgain)};
    if (value->is_string())
        return {text(*value)};
    if (value->is_array())
        return texts(*value);
    if (value->is_object()) {
        QStringList result;
        // ordered_json keeps the body's key order, so {"email":["a","b"],"name":"c"} gives
        // ["a,\nb", "c"].
        for (const auto &[key, entry] : value->items()) {
            if (entry.is_array())
                result.append(texts(entry).join(QStringLiteral(",\n")));
            else
                result.append(text(entry));
        }
        return result;
    }
    return {failureText(FailureText::SomethingWentWrongTryAgain)};
}

} // namespace

ErrorResponse ErrorResponse::fromJson(const json &body)
{
    if (!body.is_object())
        throw ErrorResponseReadError("error body: not a JSON object");
    const auto data = body.find("data");
    // An empty "data" list holds no messages, so "message" is read instead.
    if (data != body.end() && data->is_array() && !data->empty())
        return {parse(&*data)};
    const auto message = body.find("message");
    return {parse(message == body.end() ? nullptr : &*message)};
}
