#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "core/api/pagination/paginated_list.h"
#include "features/courses/models/course.h"
#include "features/courses/models/course_review.h"
#include "features/courses/models/course_section.h"
#include "features/courses/models/courses_responses.h"
#include "state/async_value.h"

// What the client knows of one course while a screen shows it: the course,
// its lesson tree, the first reviews, and the outcomes of the last favourite
// and completion toggles. The records are compared by identity, so a reload
// with equal content still counts as a change.
struct CourseDetailsState {
    using CourseValue = state::AsyncValue<std::shared_ptr<const Course>>;
    using SectionsValue = state::AsyncValue<QList<std::shared_ptr<const CourseSection>>>;
    using ReviewsValue = state::AsyncValue<PaginatedList<std::shared_ptr<const CourseReview>>>;
    using CompletionValue = state::AsyncValue<std::shared_ptr<const ToggleLectureCompletionResponse>>;

    CourseValue course = CourseValue::loading();
    SectionsValue sections = SectionsValue::loading();
    ReviewsValue reviews = ReviewsValue::loading();
    // The course as the last toggle answered it; data without one at first.
    CourseValue toggleFavorite = CourseValue::data(nullptr);
    CompletionValue toggleLectureCompletion = CompletionValue::data(nullptr);

    // An omitted field keeps its value.
    CourseDetailsState copyWith(std::optional<CourseValue> course = std::nullopt,
                                std::optional<SectionsValue> sections = std::nullopt,
                                std::optional<ReviewsValue> reviews = std::nullopt,
                                std::optional<CourseValue> toggleFavorite = std::nullopt,
                                std::optional<CompletionValue> toggleLectureCompletion = std::nullopt) const;

    // "CourseDetailsState(course: ..., sections: ..., reviews: ...,
    // toggleFavorite: ..., toggleLectureCompletion: ...)"; errors show their
    // code only.
    QString toString() const;

    bool operator==(const CourseDetailsState &) const = default;
};
