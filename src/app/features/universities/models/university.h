#pragma once

#include <memory>

#include <QString>

#include <nlohmann/json.hpp>

// A university. Immutable and without equality: it is passed as
// std::shared_ptr<const University>, so a reload counts as a change.
struct University {
    qint64 id = 0;
    QString name;
    QString image;  // address of a raster picture
    qint64 coursesCount = 0;

    // Throws JsonReadError for a missing or mistyped "id", "name" or "image".
    static std::shared_ptr<const University> fromJson(const nlohmann::ordered_json &json);
};
