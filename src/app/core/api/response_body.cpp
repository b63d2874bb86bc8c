/*
 * Turns a reply body into a JSON document when its content type names JSON and it parses;
 * otherwise it becomes a JSON string of its UTF-8 text, or null when empty.
 */
#include "core/api/response_body.h"

#include "core/models/json_parse.h"

namespace {

bool isJsonContentType(const QString &contentType)
{
    // Only the media type counts: "Application/JSON; charset=utf-8" becomes "application/json".
    const QString mime = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return mime == QStringLiteral("application/json") || mime == QStringLiteral("text/json")
        || mime.endsWith(QStringLiteral("+json"));
}

} // namespace

nlohmann::ordered_json decodeResponseBody(const QString &contentType, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    if (isJsonContentType(contentType)) {
        if (std::optional<nlohmann::ordered_json> parsed = jsonparse::parse(bytes))
            return std::move(*parsed);
    }
    return QString::fromUtf8(bytes).toStdString();
}
