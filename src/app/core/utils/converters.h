#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// JSON converters of the models. A file is its path.
class DateTimeConverter {
public:
    DateTimeConverter() = delete;
    // An ISO 8601 date-time text, in local time; throws JsonReadError for a
    // value that is not a text or does not parse.
    static QDateTime fromJson(const nlohmann::ordered_json &value);
};

class FileConverter {
public:
    FileConverter() = delete;
    static nlohmann::ordered_json toJson(const QString &filePath);
};

class OptionalFileConverter {
public:
    OptionalFileConverter() = delete;
    // The path, or null without a file.
    static nlohmann::ordered_json toJson(const std::optional<QString> &filePath);
};
