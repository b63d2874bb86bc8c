/*
 * Defines two review providers. One is a per-slug paged list of a course's reviews, loaded through
 * the courses repository. The other posts a review, holds its outcome, and then refreshes that
 * course's list if the list already exists.
 */
#include "features/courses/presentation/course_reviews_notifiers.h"

#include "features/courses/data/courses_repository.h"
#include "state/container.h"

const state::NotifierProviderFamily<QString, CourseReviewsNotifier> courseReviewsNotifierProvider;
const state::NotifierProvider<AddCourseReviewNotifier> addCourseReviewNotifierProvider;

namespace {

// Wraps the repository's message in an optional so the task's result matches the notifier's value
// type.
QCoro::Task<std::optional<QString>> sentReview(std::shared_ptr<CoursesRepository> repository,
                                               AddCourseReviewParams params)
{
    QString message = co_await repository->addCourseReview(std::move(params));
    co_return std::optional<QString>(message);
}

} // namespace

QCoro::Task<CourseReviewsNotifier::Page> CourseReviewsNotifier::load(int page)
{
    // Each page asks for perPage (10) reviews of this notifier's slug.
    GetCourseReviewsParams params{m_slug, page, perPage};
    return ref().read(coursesRepositoryProvider)->getCourseReviews(std::move(params));
}

QCoro::Task<> AddCourseReviewNotifier::submitReview(QString slug, QString review, double rating)
{
    // Taken before the wait; if the notifier is disposed meanwhile, the outcome is dropped instead
    // of being set.
    const state::Lifetime alive = lifetime();
    setState(Value::loading());
    AddCourseReviewParams params{slug, rating, std::move(review)};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    auto call = sentReview(ref().read(coursesRepositoryProvider), std::move(params));
    const Value outcome = co_await Value::guard(std::move(call));
    if (!alive)
        co_return;
    setState(outcome);
    if (!outcome.isData())
        co_return;
    // A list nobody shows is not created just to be reloaded.
    state::Container &container = ref().container();
    if (container.exists(courseReviewsNotifierProvider(slug)))
        container.notifier(courseReviewsNotifierProvider(slug)).refresh();
}
