/*
 * Defines the providers for the review list and for sending a review. submitReview posts through
 * the repository and refreshes that course's list only when the post reports success.
 */
#include "features/courses/presentation/reviews/course_reviews_notifiers.h"

const state::NotifierProviderFamily<QString, CourseReviewsNotifier> courseReviewsNotifierProvider;
const state::NotifierProvider<AddCourseReviewNotifier> addCourseReviewNotifierProvider;

QCoro::Task<> AddCourseReviewNotifier::submitReview(QString slug, QString review, double rating)
{
    AddCourseReviewParams params{slug, rating, std::move(review)};
    std::shared_ptr<CoursesRepository> repository = ref().read(coursesRepositoryProvider);
    QCoro::Task<QString> call = repository->addCourseReview(std::move(params));
    QCoro::Task<bool> posting = post(std::move(repository), std::move(call));
    if (co_await std::move(posting))
        refreshIfShown(courseReviewsNotifierProvider(slug));
}
