/*
 * Declares the course data interface as a set of pure virtual methods, each returning a
 * QCoro::Task of a parsed result, and CoursesRepositoryImpl, the implementation in this document,
 * which owns a shared CoursesApi and forwards every call to it. The provider declared at the end
 * builds that implementation, so callers see only the abstract type and never the API object.
 */
#pragma once

#include <memory>

#include <QCoroTask>
#include <QList>
#include <QString>

#include "features/courses/data/courses_api.h"
#include "state/providers.h"

// The course operations of the catalogue, the checkout, the downloads and
// the course screens. Each is one request; every failure, a reader's
// included, leaves as ErrorHandler only.
class CoursesRepository {
public:
    // Lets an implementation be destroyed through a CoursesRepository pointer.
    virtual ~CoursesRepository() = default;

    // The signed-in learner's own courses, one page per call as PaginatedList carries it.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getMyCourses(GetMyCoursesParams params) = 0;
    // A page of courses chosen by GetCoursesParams, as opposed to the learner's own list above.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getCourses(GetCoursesParams params) = 0;
    // A page of courses selected by layout data, the form a home section uses.
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>>
    getPaginatedCourses(GetLayoutDataParams params) = 0;
    // One course looked up by its slug alone.
    virtual QCoro::Task<std::shared_ptr<const Course>> getCourseDetails(QString slug) = 0;
    // The sections of a course, returned as a whole list rather than a page.
    virtual QCoro::Task<QList<std::shared_ptr<const CourseSection>>>
    getCourseSections(GetCourseSectionsParams params) = 0;
    virtual QCoro::Task<std::shared_ptr<const CoursePrice>> getCoursePrice(GetCoursePriceParams params) = 0;
    // Returns the response by value, unlike the course-shaped results, which come as shared const
    // pointers.
    virtual QCoro::Task<ToggleFavoriteResponse> toggleFavorite(ToggleFavoriteParams params) = 0;
    virtual QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
    toggleLectureCompletion(ToggleLectureCompletionParams params) = 0;
    // The slug names the course whose watch time is reported; the params carry the report itself.
    virtual QCoro::Task<WatchTimeResponse> updateWatchTime(QString slug, WatchTimeParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
    getCourseReviews(GetCourseReviewsParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
    getAssignmentQuestions(GetAssignmentQuestionsParams params) = 0;
    virtual QCoro::Task<SubmitAssignmentResponse> submitAssignment(SubmitAssignmentParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussions(GetCourseDiscussionsParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussionReplies(GetCourseDiscussionRepliesParams params) = 0;
    virtual QCoro::Task<Message> addCourseDiscussion(AddCourseDiscussionParams params) = 0;
    // Looked up by assignment id alone; there are no other params.
    virtual QCoro::Task<ReviewAssignmentResponse> getAssignmentAnswers(qint64 assignmentId) = 0;
    // The result is a single string rather than a parsed record.
    virtual QCoro::Task<QString> addCourseReview(AddCourseReviewParams params) = 0;
};

// Final, so no further subclass can change how these calls reach the API.
class CoursesRepositoryImpl final : public CoursesRepository {
public:
    // Explicit so a bare CoursesApi pointer never turns into a repository by accident.
    explicit CoursesRepositoryImpl(std::shared_ptr<CoursesApi> api);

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
    // Must not be null: every method dereferences it without a check. Set once in the constructor
    // and never reassigned.
    std::shared_ptr<CoursesApi> m_api;
};

// A new CoursesRepositoryImpl on each API object, so on each consumer.
extern const state::Provider<std::shared_ptr<CoursesRepository>> coursesRepositoryProvider;
