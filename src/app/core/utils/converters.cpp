/*
 * Converts JSON date-times to local QDateTime values and file paths to JSON strings, with a
 * missing optional path written as JSON null.
 */
#include "core/utils/converters.h"

#include "core/models/json_read.h"

QDateTime DateTimeConverter::fromJson(const nlohmann::ordered_json &value)
{
    // Shifted to local time after parsing, so the same instant is shown in the user's zone.
    return jsonread::dateTime(value, "date-time").toLocalTime();
}

nlohmann::ordered_json FileConverter::toJson(const QString &filePath) { return filePath.toStdString(); }

nlohmann::ordered_json OptionalFileConverter::toJson(const std::optional<QString> &filePath)
{
    if (!filePath)
        return nullptr;
    return filePath->toStdString();
}
