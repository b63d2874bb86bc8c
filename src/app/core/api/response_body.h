#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// An answer's body as the consumer hands it on: a JSON document when the
// answer says it is JSON and it can be read (depth bounded, see jsonparse),
// else the text itself, null when there is none. A JSON answer that cannot
// be read stays text, which no reader takes: a success then fails as
// unreadable, an error answer by the error-body rule.
nlohmann::ordered_json decodeResponseBody(const QString &contentType, const QByteArray &bytes);
