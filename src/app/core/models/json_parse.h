#pragma once

#include <optional>
#include <string_view>

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// The one way to read a JSON document that comes from outside the app (an
// HTTP answer, a file on disk, a value inside either): nesting is bounded
// while parsing, so a hostile document can neither overflow the stack here
// nor in whatever later copies, compares, prints or destroys the value.
// Anything deeper than the limit fails like any other unreadable document.
namespace jsonparse {

using json = nlohmann::ordered_json;

// Far beyond any real answer or file of this app.
inline constexpr int kMaxDepth = 256;

// The document, or nothing when `text` is not exactly one JSON value or
// nests arrays and objects more than `maxDepth` levels deep.
std::optional<json> parse(std::string_view text, int maxDepth = kMaxDepth);
std::optional<json> parse(const QByteArray &text, int maxDepth = kMaxDepth);
std::optional<json> parse(const QString &text, int maxDepth = kMaxDepth);

} // namespace jsonparse
