/*
 * Reads one banner from JSON into a new object, returned as a pointer to const so it cannot be
 * changed after reading.
 */
#include "features/home/models/banner.h"

#include "core/models/json_read.h"

std::shared_ptr<const Banner> Banner::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "banner");
    auto banner = std::make_shared<Banner>();
    // The only required key.
    banner->image = jsonread::requiredString(object, "image");
    banner->url = jsonread::optionalString(object, "url");
    banner->name = jsonread::optionalShownText(object, "name");
    // Read for their types only; the client keeps neither.
    (void)jsonread::optionalString(object, "description");
    (void)jsonread::optionalString(object, "course_slug");
    return banner;
}
