/*
 * Maps a section object to its id, kind and name. The kind is found by searching a fixed table of
 * server names in order.
 */
#include "features/home/models/home_layout.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/models/json_read.h"

namespace {

// The keys are the exact server strings and matching is case-sensitive, so "Banners" fails.
constexpr std::array<std::pair<std::string_view, HomeLayoutType>, 8> kLayoutTypes{{
    {"banners", HomeLayoutType::banners},
    {"categories", HomeLayoutType::categories},
    {"universities", HomeLayoutType::universities},
    {"courses_all", HomeLayoutType::allCourses},
    {"courses_popular", HomeLayoutType::popularCourses},
    {"courses_trending", HomeLayoutType::trendingCourses},
    {"courses_top_rated", HomeLayoutType::topRatedCourses},
    {"single_banner", HomeLayoutType::singleBanner},
}};

} // namespace

HomeLayoutType homeLayoutTypeFromJson(const nlohmann::ordered_json &value)
{
    // A value that is not text, such as 3 or null, falls through to the same error as an unknown
    // name.
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        for (const auto &[name, type] : kLayoutTypes)
            if (name == text)
                return type;
    }
    throw JsonReadError("JSON key \"type\": not a known section kind");
}

HomeLayout HomeLayout::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "section");
    HomeLayout layout;
    layout.id = jsonread::requiredInt(object, "id");
    // jsonread::required throws first for a missing key, so only a present value reaches the table
    // lookup.
    layout.type = homeLayoutTypeFromJson(jsonread::required(object, "type"));
    layout.name = jsonread::requiredShownText(object, "name");
    return layout;
}
