/*
 * Builds a shared, const College from one JSON object, where the id and the shown name are
 * required and the courses count is optional.
 */
#include "features/universities/models/college.h"

#include "core/models/json_read.h"

std::shared_ptr<const College> College::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "college");
    auto college = std::make_shared<College>();
    college->id = jsonread::requiredInt(object, "id");
    college->name = jsonread::requiredShownText(object, "name");
    // A missing count reads as 0.
    college->coursesCount = jsonread::optionalInt(object, "courses_count").value_or(0);
    return college;
}
