#pragma once

#include <memory>

#include <QString>

#include <nlohmann/json.hpp>

// A college of a university. Immutable and without equality: passed as
// std::shared_ptr<const College>.
struct College {
    qint64 id = 0;
    QString name;
    qint64 coursesCount = 0;

    // Throws JsonReadError for a missing or mistyped "id" or "name".
    static std::shared_ptr<const College> fromJson(const nlohmann::ordered_json &json);
};
