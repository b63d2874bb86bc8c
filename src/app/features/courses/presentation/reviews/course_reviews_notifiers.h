#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

#include "features/courses/models/course_review.h"
#include "features/courses/presentation/widgets/keyed_page_notifier.h"
#include "features/courses/presentation/widgets/post_notifier.h"
#include "state/providers.h"

// The reviews of one course, ten a page.
class CourseReviewsNotifier final
    : public KeyedPageNotifier<std::shared_ptr<const CourseReview>, QString, GetCourseReviewsParams,
                               &CoursesRepository::getCourseReviews> {
public:
    using KeyedPageNotifier::KeyedPageNotifier;
};

extern const state::NotifierProviderFamily<QString, CourseReviewsNotifier> courseReviewsNotifierProvider;

// Sends a review: data without a value until the first one, then loading
// and the server's message or the failure. After a success it refreshes
// that course's review list, if one is open.
class AddCourseReviewNotifier final : public PostNotifier<QString> {
public:
    QCoro::Task<> submitReview(QString slug, QString review, double rating);
};

extern const state::NotifierProvider<AddCourseReviewNotifier> addCourseReviewNotifierProvider;
