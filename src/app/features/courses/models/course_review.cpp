/*
 * Reads a course review and its author from JSON, the review reader handing its "user" value to
 * the author reader, and writes a new review's rating and text as a request body.
 */
#include "features/courses/models/course_review.h"

#include "core/models/json_read.h"

CourseReviewUser CourseReviewUser::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "user");
    CourseReviewUser user;
    // The id and email are read and dropped; only the name and avatar are kept.
    requiredDouble(o, "id");
    requiredString(o, "email");
    user.name = requiredShownText(o, "name");
    user.image = optionalString(o, "image");
    return user;
}

std::shared_ptr<const CourseReview> CourseReview::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "review");
    auto review = std::make_shared<CourseReview>();
    requiredDouble(o, "id");
    review->user = CourseReviewUser::fromJson(required(o, "user"));
    review->rating = requiredDouble(o, "rating");
    review->review = optionalShownText(o, "review", jsonread::kParagraphLimit);
    requiredDateTime(o, "created_at");
    return review;
}

nlohmann::ordered_json AddCourseReviewParams::toJson() const
{
    return {{"rating", rating}, {"review", review.toStdString()}};
}
