/*
 * Builds JSON in the backend's shapes for course tests: a full course, lectures, sections,
 * reviews, discussion posts and paged lists. Each builder has defaults that tests override or edit
 * key by key. The builders compose: sectionJson takes lectureJson items and pageJson wraps any
 * array. course() runs the course JSON through Course::fromJson, so a test gets the model as the
 * app parses it.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "features/courses/models/course.h"

namespace course_test {

using json = nlohmann::ordered_json;

// A course as the backend sends it, with every key; tests change or drop
// keys to make their cases.
inline json courseJson(const std::string &slug = "intro-c", const std::string &name = "Intro to C",
                       const std::string &instructor = "Ada")
{
    // The slug goes into the cover URL as well as the slug key, so courses built with different
    // slugs differ in both.
    return {
        {"id", 7},
        {"cover", "https://cdn.example/covers/" + slug + ".png"},
        {"slug", slug},
        {"name", name},
        {"enrollments_count", 120},
        {"instructor",
         {{"id", 3},
          {"email", "teacher@example.com"},
          {"name", instructor},
          {"phone_key", "+20"},
          {"phone", 1001234567},
          {"full_phone", "+201001234567"},
          {"image", "https://cdn.example/people/3.png"},
          {"ratings", 4.5}}},
        {"short_description", "Pointers without fear"},
        {"what_learn", "<p>Memory, pointers and the standard library.</p>"},
        {"level", "beginner"},
        {"language", "English"},
        {"is_popular", true},
        {"is_trending", false},
        {"created_at", "2024-01-10T08:00:00.000000Z"},
        {"updated_at", "2024-03-05T09:30:00.000000Z"},
        {"is_free", false},
        {"price", 300},
        {"instead_of_price", 400},
        {"rating", 4.5},
        {"is_favorite", false},
        {"duration", "6h 30m"},
        {"lectures_count", 12},
        {"reviews_count", 3},
        {"category", {{"id", 1}, {"name", "Programming"}, {"image", "https://cdn.example/c/1.svg"}, {"courses_count", 4}}},
        {"sub_category", nullptr},
        {"universities", json::array({{{"id", 2}, {"name", "Cairo University"}, {"image", "https://cdn.example/u/2.png"}}})},
        {"is_enrolled", false},
        {"video_cover", "https://cdn.example/videos/intro.mp4"},
        {"enrolled_status", nullptr},
        {"payment_status", nullptr},
        {"qualities", {{"720p", "https://cdn.example/videos/intro-720.mp4"}, {"360p", "https://cdn.example/videos/intro-360.mp4"}}},
        {"progress", 0},
    };
}

inline std::shared_ptr<const Course> course(const std::string &slug = "intro-c", const std::string &name = "Intro to C",
                                            const std::string &instructor = "Ada")
{
    // A test that needs changed keys builds courseJson itself and parses it.
    return Course::fromJson(courseJson(slug, name, instructor));
}

// A lecture of the lesson tree.
inline json lectureJson(int id, const std::string &title, const std::string &type = "video", bool completed = false)
{
    // Odd ids can be previewed and even ones cannot, so lecture 1 is previewable and lecture 2 is
    // not; the video URL is built from the id.
    return {{"id", id},
            {"title", title},
            {"can_preview", id % 2 == 1},
            {"type", type},
            {"video_url", "https://cdn.example/lectures/" + std::to_string(id) + ".mp4"},
            {"duration", "12:00"},
            {"is_completed", completed}};
}

inline json sectionJson(int id, const std::string &title, json lectures)
{
    // Counted before the move, so lectures_count always equals the number passed: three lecture
    // objects give 3.
    const auto count = lectures.size();
    return {{"id", id}, {"title", title}, {"lectures_count", count}, {"lectures", std::move(lectures)}};
}

inline json reviewJson(int id, const std::string &name, double rating, const json &text)
{
    // The reviewer's user id is 40 plus the review id, so review 2 belongs to user 42; text is
    // json so a test can pass null.
    return {{"id", id},
            {"user", {{"id", 40 + id}, {"email", "learner@example.com"}, {"name", name}, {"image", nullptr}}},
            {"rating", rating},
            {"review", text},
            {"created_at", "2024-02-01T10:00:00.000000Z"}};
}

// A question or a reply of a course's board; `replies` null leaves the key out.
inline json discussionJson(int id, const std::string &content, const std::string &name, const json &image,
                           const std::string &createdAt = "2024-02-01T10:00:00.000000Z",
                           const json &replies = nullptr)
{
    // is_question is true exactly when replies is given: a reply leaves replies null, a question
    // passes an array, even an empty one. The poster's id is 60 plus the post id, and image is
    // json so it may be null.
    json discussion = {{"id", id},
                       {"is_question", replies != nullptr},
                       {"content", content},
                       {"user", {{"id", 60 + id}, {"email", "learner@example.com"}, {"name", name}, {"image", image}}},
                       {"created_at", createdAt}};
    if (replies != nullptr)
        discussion["replies"] = replies;
    return discussion;
}

// A paged answer: the items under "data" and the counters under "meta".
inline json pageJson(json items, int currentPage = 1, int lastPage = 1, int perPage = 10, int total = -1)
{
    // to is the item count, and total defaults to it when negative. Three items with the defaults
    // give to 3 and total 3, while passing 25 keeps total at 25 for the first of several pages.
    const auto count = static_cast<int>(items.size());
    return {{"data", std::move(items)},
            {"meta",
             {{"current_page", currentPage},
              {"from", 1},
              {"last_page", lastPage},
              {"per_page", perPage},
              {"to", count},
              {"total", total < 0 ? count : total}}}};
}

} // namespace course_test
