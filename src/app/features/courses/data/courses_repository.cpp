/*
 * Implements the course repository as a thin layer over the courses API: each method hands its
 * arguments to the matching CoursesApi call and returns that call's task wrapped by
 * asErrorHandler. The repository keeps no state of its own besides the shared API object, so calls
 * are independent and may run in any order or at the same time as far as this layer is concerned.
 */
#include "features/courses/data/courses_repository.h"

#include "core/api/repository_call.h"

// Consumers get the abstract CoursesRepository type; the concrete object is built here from
// whatever coursesAPIProvider yields.
const state::Provider<std::shared_ptr<CoursesRepository>>
    coursesRepositoryProvider([](state::Ref ref) -> std::shared_ptr<CoursesRepository> {
        // Because the API provider is watched, not read, the repository is rebuilt around a new
        // API object instead of keeping the old one.
        return std::make_shared<CoursesRepositoryImpl>(ref.watch(coursesAPIProvider));
    });

// Takes shared ownership of the API; the pointer is moved, so no extra reference count is taken
// here.
CoursesRepositoryImpl::CoursesRepositoryImpl(std::shared_ptr<CoursesApi> api) : m_api(std::move(api)) {}

// Parameters arrive by value and are moved into the API call, so the task never refers to the
// caller's objects once it is returned.
QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> CoursesRepositoryImpl::getMyCourses(GetMyCoursesParams params)
{
    return asErrorHandler(m_api->getMyCourses(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> CoursesRepositoryImpl::getCourses(GetCoursesParams params)
{
    return asErrorHandler(m_api->getCourses(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>>
CoursesRepositoryImpl::getPaginatedCourses(GetLayoutDataParams params)
{
    return asErrorHandler(m_api->getPaginatedCourses(std::move(params)));
}

QCoro::Task<std::shared_ptr<const Course>> CoursesRepositoryImpl::getCourseDetails(QString slug)
{
    return asErrorHandler(m_api->getCourseDetails(std::move(slug)));
}

QCoro::Task<QList<std::shared_ptr<const CourseSection>>>
CoursesRepositoryImpl::getCourseSections(GetCourseSectionsParams params)
{
    return asErrorHandler(m_api->getCourseSections(std::move(params)));
}

QCoro::Task<std::shared_ptr<const CoursePrice>> CoursesRepositoryImpl::getCoursePrice(GetCoursePriceParams params)
{
    return asErrorHandler(m_api->getCoursePrice(std::move(params)));
}

QCoro::Task<ToggleFavoriteResponse> CoursesRepositoryImpl::toggleFavorite(ToggleFavoriteParams params)
{
    return asErrorHandler(m_api->toggleFavorite(std::move(params)));
}

QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
CoursesRepositoryImpl::toggleLectureCompletion(ToggleLectureCompletionParams params)
{
    return asErrorHandler(m_api->toggleLectureCompletion(std::move(params)));
}

// The slug travels beside the params, not inside them, and both are moved on to the API.
QCoro::Task<WatchTimeResponse> CoursesRepositoryImpl::updateWatchTime(QString slug, WatchTimeParams params)
{
    return asErrorHandler(m_api->updateWatchTime(std::move(slug), std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
CoursesRepositoryImpl::getCourseReviews(GetCourseReviewsParams params)
{
    return asErrorHandler(m_api->getCourseReviews(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
CoursesRepositoryImpl::getAssignmentQuestions(GetAssignmentQuestionsParams params)
{
    return asErrorHandler(m_api->getAssignmentQuestions(std::move(params)));
}

QCoro::Task<SubmitAssignmentResponse> CoursesRepositoryImpl::submitAssignment(SubmitAssignmentParams params)
{
    return asErrorHandler(m_api->submitAssignment(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
CoursesRepositoryImpl::getCourseDiscussions(GetCourseDiscussionsParams params)
{
    return asErrorHandler(m_api->getCourseDiscussions(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
CoursesRepositoryImpl::getCourseDiscussionReplies(GetCourseDiscussionRepliesParams params)
{
    return asErrorHandler(m_api->getCourseDiscussionReplies(std::move(params)));
}

QCoro::Task<Message> CoursesRepositoryImpl::addCourseDiscussion(AddCourseDiscussionParams params)
{
    return asErrorHandler(m_api->addCourseDiscussion(std::move(params)));
}

// A plain integer id, so it is passed on by copy rather than moved.
QCoro::Task<ReviewAssignmentResponse> CoursesRepositoryImpl::getAssignmentAnswers(qint64 assignmentId)
{
    return asErrorHandler(m_api->getAssignmentAnswers(assignmentId));
}

QCoro::Task<QString> CoursesRepositoryImpl::addCourseReview(AddCourseReviewParams params)
{
    return asErrorHandler(m_api->addCourseReview(std::move(params)));
}
