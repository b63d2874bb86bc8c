#pragma once

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/utils/shown_text.h"

// Strict readers for the models' fromJson: a required key must be there
// with the right type, else JsonReadError names the key (never its value).
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace jsonread {

using json = nlohmann::ordered_json;

const json &object(const json &value, const char *what);
const json &required(const json &object, const char *key);

QString requiredString(const json &object, const char *key);
qint64 requiredInt(const json &object, const char *key);  // numbers are truncated
// A bare value (a list element) read as requiredInt reads a key's.
qint64 integer(const json &value, const char *what);
double requiredDouble(const json &object, const char *key);
bool requiredBool(const json &object, const char *key);

// A name, title or short text that is only shown: cut with an ellipsis at
// `limit` characters as it is read (see shownText), so that megabytes sent
// where a title belongs never reach a label, a model or a copy of either.
// Only the text's start is decoded.
// A review, a message, a question or a summary: a word-wrapped label lays
// out a long word at every width it is asked about.
inline constexpr qsizetype kParagraphLimit = 2000;
QString requiredShownText(const json &object, const char *key, qsizetype limit = kShownTextLimit);
std::optional<QString> optionalShownText(const json &object, const char *key, qsizetype limit = kShownTextLimit);
// A bare value (a list element) read as requiredShownText reads a key's.
QString shownTextOf(const json &value, const char *what, qsizetype limit = kShownTextLimit);

// Absent or null gives nothing; any other wrong type fails.
std::optional<QString> optionalString(const json &object, const char *key);
std::optional<qint64> optionalInt(const json &object, const char *key);
std::optional<double> optionalDouble(const json &object, const char *key);
std::optional<bool> optionalBool(const json &object, const char *key);

// A key that may be absent and whose value is never looked at: the value or
// null.
const json *anyValue(const json &object, const char *key);

// A nested object: absent or null gives null, any other non-object fails.
const json *optionalObject(const json &object, const char *key);

// An ISO 8601 date-time text ("T" or a blank between date and time, a
// fraction of any length, kept to milliseconds). A text that names its zone
// gives UTC, one without gives local time, so the zone is the text's.
QDateTime dateTime(const json &value, const char *key);
QDateTime requiredDateTime(const json &object, const char *key);
std::optional<QDateTime> optionalDateTime(const json &object, const char *key);

// A JSON object of any values, its keys in the order received.
using OrderedMap = QList<std::pair<QString, json>>;
std::optional<OrderedMap> optionalOrderedMap(const json &object, const char *key);

// A list whose every element is read by `readItem`; one element that fails
// fails the list.
template <class ReadItem>
auto list(const json &value, const char *key, ReadItem &&readItem)
{
    using Item = std::decay_t<decltype(readItem(value))>;
    if (!value.is_array())
        throw JsonReadError(std::string("JSON key \"") + key + "\": expected a list");
    QList<Item> items;
    items.reserve(static_cast<qsizetype>(value.size()));
    for (const json &element : value)
        items.append(readItem(element));
    return items;
}
template <class ReadItem>
auto requiredList(const json &object, const char *key, ReadItem &&readItem)
{
    return list(required(object, key), key, std::forward<ReadItem>(readItem));
}
template <class ReadItem>
auto optionalList(const json &object, const char *key, ReadItem &&readItem)
    -> std::optional<decltype(list(object, key, readItem))>
{
    const json *value = anyValue(object, key);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    return list(*value, key, std::forward<ReadItem>(readItem));
}

} // namespace jsonread
