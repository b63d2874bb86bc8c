#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The kind of a home section. There is no fallback: a kind the client does
// not know fails the whole section list.
enum class HomeLayoutType {
    banners,
    categories,
    universities,
    allCourses,
    popularCourses,
    trendingCourses,
    topRatedCourses,
    singleBanner,
};

// One section of the home as the server defines it.
struct HomeLayout {
    qint64 id = 0;
    HomeLayoutType type = HomeLayoutType::banners;
    QString name;

    // Throws JsonReadError for a missing or non-numeric "id", a missing
    // "name" or an absent or unknown "type".
    static HomeLayout fromJson(const nlohmann::ordered_json &json);

    bool operator==(const HomeLayout &) const = default;
};

// Throws JsonReadError for a text that names no kind.
HomeLayoutType homeLayoutTypeFromJson(const nlohmann::ordered_json &value);
