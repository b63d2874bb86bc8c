/*
 * Reads one category from a JSON object, stopping at the first failing required key.
 */
#include "features/categories/models/category.h"

#include "core/models/json_read.h"

std::shared_ptr<const Category> Category::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "category");
    auto category = std::make_shared<Category>();
    category->id = jsonread::requiredInt(object, "id");
    category->name = jsonread::requiredShownText(object, "name");
    category->image = jsonread::requiredString(object, "image");
    // An absent "courses_count" becomes 0 instead of failing the read, so the tile shows a zero
    // count.
    category->coursesCount = jsonread::optionalInt(object, "courses_count").value_or(0);
    return category;
}
