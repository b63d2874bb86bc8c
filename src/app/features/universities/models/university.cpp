/*
 * Builds a shared, const University from one JSON object, reading the id, the shown name and the
 * picture address as required fields and the courses count as optional.
 */
#include "features/universities/models/university.h"

#include "core/models/json_read.h"

std::shared_ptr<const University> University::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "university");
    auto university = std::make_shared<University>();
    university->id = jsonread::requiredInt(object, "id");
    university->name = jsonread::requiredShownText(object, "name");
    university->image = jsonread::requiredString(object, "image");
    // An absent count reads as 0.
    university->coursesCount = jsonread::optionalInt(object, "courses_count").value_or(0);
    return university;
}
