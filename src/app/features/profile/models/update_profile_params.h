#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// The profile update request: the name as typed (untrimmed, empty allowed)
// and, when one was picked, the path of the new photo.
struct UpdateProfileParams {
    QString name;
    std::optional<QString> image;

    // {"name"} or {"name", "image": path}.
    nlohmann::ordered_json toJson() const;
    // The form actually sent: "name", then "image" only with a photo. The
    // file is streamed when the request goes out, not read here.
    MultipartForm toFormData() const;

    bool operator==(const UpdateProfileParams &) const = default;
};
