#pragma once

#include <QString>

// Argument of "/course_reviews".
struct CourseReviewsArgs {
    QString slug;
    bool canWriteReview = false;
};
