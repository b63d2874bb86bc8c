/*
 * Declares the course requests as an interface of pure virtual coroutine methods, with one
 * implementation that sends each through a BaseConsumer. The provider hands out that
 * implementation as a CoursesApi pointer, so callers see only the interface. Every method returns
 * a QCoro task: the result comes when it is awaited, and failures arrive as exceptions rather than
 * as error values. Paginated lists, single models and plain response types are all read by the
 * implementation from the server's JSON.
 */
#pragma once

#include <memory>

#include <QCoroTask>
#include <QList>
#include <QString>

#include "core/api/base_consumer.h"
#include "core/api/pagination/paginated_list.h"
#include "core/models/message.h"
#include "features/courses/models/course.h"
#include "features/courses/models/course_discussion.h"
#include "features/courses/models/course_price.h"
#include "features/courses/models/course_review.h"
#include "features/courses/models/course_section.h"
#include "features/courses/models/courses_params.h"
#include "features/courses/models/courses_responses.h"
#include "features/courses/models/quiz_question.h"
#include "features/courses/models/quiz_submission.h"
#include "features/courses/models/review_assignment.h"
#include "state/providers.h"

// The course requests. Each completes with the answer it reads or throws
// what the consumer, a path builder or a reader threw; translating is the
// repository's job.
class CoursesApi {
public:
    // Virtual, so deleting through a CoursesApi pointer destroys the whole implementation.
    virtual ~CoursesApi() = default;

    // A page of the user's own courses; the implementation reads the whole answer as a paginated
    // list.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getMyCourses(GetMyCoursesParams params) = 0;
    // A page of courses from the general course path, read the same way.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getCourses(GetCoursesParams params) = 0;
    // The courses of a home section, a page at a time.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>>
    getPaginatedCourses(GetLayoutDataParams params) = 0;
    // One course by its slug, read from the answer's "data".
    virtual QCoro::Task<std::shared_ptr<const Course>> getCourseDetails(QString slug) = 0;
    // All sections of one course in a single list, not a page.
    virtual QCoro::Task<QList<std::shared_ptr<const CourseSection>>>
    getCourseSections(GetCourseSectionsParams params) = 0;
    // The price, read from the answer's "data".
    virtual QCoro::Task<std::shared_ptr<const CoursePrice>> getCoursePrice(GetCoursePriceParams params) = 0;
    // The whole answer becomes the response.
    virtual QCoro::Task<ToggleFavoriteResponse> toggleFavorite(ToggleFavoriteParams params) = 0;
    virtual QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
    toggleLectureCompletion(ToggleLectureCompletionParams params) = 0;
    // The slug goes into the path; the parameters make the JSON body.
    virtual QCoro::Task<WatchTimeResponse> updateWatchTime(QString slug, WatchTimeParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
    getCourseReviews(GetCourseReviewsParams params) = 0;
    // A page of an assignment's questions.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
    getAssignmentQuestions(GetAssignmentQuestionsParams params) = 0;
    // The parameters are sent as form data.
    virtual QCoro::Task<SubmitAssignmentResponse> submitAssignment(SubmitAssignmentParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussions(GetCourseDiscussionsParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussionReplies(GetCourseDiscussionRepliesParams params) = 0;
    virtual QCoro::Task<Message> addCourseDiscussion(AddCourseDiscussionParams params) = 0;
    // Takes the assignment id itself instead of a parameter object.
    virtual QCoro::Task<ReviewAssignmentResponse> getAssignmentAnswers(qint64 assignmentId) = 0;
    // The server's "message".
    virtual QCoro::Task<QString> addCourseReview(AddCourseReviewParams params) = 0;
};

// Turns each call into exactly one consumer request; the consumer is its only state.
class CoursesAPIImpl final : public CoursesApi {
public:
    explicit CoursesAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getMyCourses(GetMyCoursesParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getCourses(GetCoursesParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getPaginatedCourses(GetLayoutDataParams params) override;
    QCoro::Task<std::shared_ptr<const Course>> getCourseDetails(QString slug) override;
    QCoro::Task<QList<std::shared_ptr<const CourseSection>>> getCourseSections(GetCourseSectionsParams params) override;
    QCoro::Task<std::shared_ptr<const CoursePrice>> getCoursePrice(GetCoursePriceParams params) override;
    QCoro::Task<ToggleFavoriteResponse> toggleFavorite(ToggleFavoriteParams params) override;
    QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
    toggleLectureCompletion(ToggleLectureCompletionParams params) override;
    QCoro::Task<WatchTimeResponse> updateWatchTime(QString slug, WatchTimeParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
    getCourseReviews(GetCourseReviewsParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
    getAssignmentQuestions(GetAssignmentQuestionsParams params) override;
    QCoro::Task<SubmitAssignmentResponse> submitAssignment(SubmitAssignmentParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussions(GetCourseDiscussionsParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussionReplies(GetCourseDiscussionRepliesParams params) override;
    QCoro::Task<Message> addCourseDiscussion(AddCourseDiscussionParams params) override;
    QCoro::Task<ReviewAssignmentResponse> getAssignmentAnswers(qint64 assignmentId) override;
    QCoro::Task<QString> addCourseReview(AddCourseReviewParams params) override;

private:
    // Shared with the provider's other users; each call copies it before awaiting.
    std::shared_ptr<BaseConsumer> m_consumer;
};

// A new CoursesAPIImpl on each consumer.
extern const state::Provider<std::shared_ptr<CoursesApi>> coursesAPIProvider;
