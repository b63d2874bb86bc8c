#pragma once

#include <memory>

#include <QString>

#include <nlohmann/json.hpp>

// A course category. Immutable and without equality: it is passed as
// std::shared_ptr<const Category>, so a reload counts as a change.
struct Category {
    qint64 id = 0;
    QString name;
    QString image;  // address of an SVG picture
    qint64 coursesCount = 0;

    // Throws JsonReadError for a missing or mistyped "id", "name" or "image".
    static std::shared_ptr<const Category> fromJson(const nlohmann::ordered_json &json);
};
