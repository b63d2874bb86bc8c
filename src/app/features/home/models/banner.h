#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <nlohmann/json.hpp>

// One banner of a banner section. Immutable and without equality: passed as
// std::shared_ptr<const Banner>.
struct Banner {
    QString image;  // address of the picture
    std::optional<QString> url;  // opened on a tap
    std::optional<QString> name;  // what it shows, read to assistive technology

    // Throws JsonReadError without a text "image", or when "name",
    // "description", "course_slug" or "url" is there and not a text.
    static std::shared_ptr<const Banner> fromJson(const nlohmann::ordered_json &json);
};
