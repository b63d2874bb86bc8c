#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <nlohmann/json.hpp>

// The author of a review.
struct CourseReviewUser {
    QString name;
    std::optional<QString> image;  // address of the avatar

    static CourseReviewUser fromJson(const nlohmann::ordered_json &json);
};

// One learner's review of a course. Immutable and without equality, passed
// as std::shared_ptr<const CourseReview>.
struct CourseReview {
    CourseReviewUser user;
    double rating = 0;  // one to five, whole or not
    std::optional<QString> review;

    // A missing "user", "rating" or "created_at", or a "created_at" that
    // does not parse, fails the review.
    static std::shared_ptr<const CourseReview> fromJson(const nlohmann::ordered_json &json);
};

// A learner's rating and text for a course; the slug goes into the path.
struct AddCourseReviewParams {
    QString slug;
    double rating = 0;
    QString review;

    // {"rating": a real number, "review": the text as typed, even empty}.
    nlohmann::ordered_json toJson() const;
    bool operator==(const AddCourseReviewParams &) const = default;
};
