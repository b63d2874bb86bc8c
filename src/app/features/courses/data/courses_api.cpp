/*
 * Implements the course requests over a shared consumer. Each method builds its path, query or
 * body from its parameters, awaits one GET or POST, and reads the answer with a model's fromJson.
 * Some read the whole answer, others only the required "data" object through dataOf. For the
 * course details, sections and reviews, the response data is moved to a worker thread and parsed
 * there through readOnWorker. The provider builds one implementation bound to the current
 * consumer.
 */
#include "features/courses/data/courses_api.h"

#include "core/api/end_points.h"
#include "core/models/json_read.h"
#include "core/providers/api_providers.h"
#include "core/api/read_on_worker.h"

namespace {

// Fixed paths; the other paths come from EndPoints builders that take a slug or an id.
const QString kMyCourses = QStringLiteral("/api/v1/my-courses");
const QString kCourses = QStringLiteral("/api/v1/courses");
const QString kToggleFavorite = QStringLiteral("/api/v1/favorites/toggle");
const QString kSubmitAssignment = QStringLiteral("/api/v1/courses/assignment/submit");

// The answer's "data", which must be there.
const nlohmann::ordered_json &dataOf(const HttpResponse &response)
{
    // The answer itself must be a JSON object before its "data" is looked up; either mismatch
    // throws through jsonread.
    return jsonread::required(jsonread::object(response.data, "answer"), "data");
}

PaginatedList<std::shared_ptr<const Course>> coursePage(const HttpResponse &response)
{
    // The whole answer, not just its "data", goes to the paginated reader, which reads each item
    // with Course::fromJson.
    return PaginatedList<std::shared_ptr<const Course>>::fromJson(response.data, Course::fromJson);
}

} // namespace

const state::Provider<std::shared_ptr<CoursesApi>> coursesAPIProvider([](state::Ref ref) -> std::shared_ptr<CoursesApi> {
    // ref.watch ties the API to consumerProvider; nothing else is captured.
    return std::make_shared<CoursesAPIImpl>(ref.watch(consumerProvider));
});

CoursesAPIImpl::CoursesAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

// Each call takes its own reference to the consumer first, so that the answer
// is read even if this object is gone by then; paths, queries and bodies are
// named before they are awaited.

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> CoursesAPIImpl::getMyCourses(GetMyCoursesParams params)
{
    auto consumer = m_consumer;
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(kMyCourses, query);
    // Parsed on this thread, unlike the course details and sections.
    co_return coursePage(response);
}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> CoursesAPIImpl::getCourses(GetCoursesParams params)
{
    auto consumer = m_consumer;
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(kCourses, query);
    co_return coursePage(response);
}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>>
CoursesAPIImpl::getPaginatedCourses(GetLayoutDataParams params)
{
    auto consumer = m_consumer;
    // The section's id goes into the path.
    const QString path = EndPoints::layoutData(params.id);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    co_return coursePage(response);
}

QCoro::Task<std::shared_ptr<const Course>> CoursesAPIImpl::getCourseDetails(QString slug)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseShow(slug);
    // Not const, so its data can be moved to the worker below.
    HttpResponse response = co_await consumer->get(path);
    // Its texts may be megabytes long: the document is read, and dropped,
    // off this thread.
    QCoro::Task<std::shared_ptr<const Course>> reading =
        readOnWorker(std::move(response.data), [](const nlohmann::ordered_json &data) {
            // The course is read from the answer's "data" object, as dataOf would, but on the
            // worker.
            return Course::fromJson(jsonread::required(jsonread::object(data, "answer"), "data"));
        });
    co_return co_await std::move(reading);
}

QCoro::Task<QList<std::shared_ptr<const CourseSection>>>
CoursesAPIImpl::getCourseSections(GetCourseSectionsParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseSections(params.slug);
    const QueryParameters query = params.toQuery();
    // Not const, for the same move to the worker.
    HttpResponse response = co_await consumer->get(path, query);
    // A course may hold 100,000 lessons.
    QCoro::Task<QList<std::shared_ptr<const CourseSection>>> reading =
        readOnWorker(std::move(response.data), [](const nlohmann::ordered_json &data) {
            // The sections are the list under "data" inside the answer's "data" object.
            return jsonread::list(jsonread::required(jsonread::object(data, "answer"), "data"), "data",
                                  CourseSection::fromJson);
        });
    co_return co_await std::move(reading);
}

QCoro::Task<std::shared_ptr<const CoursePrice>> CoursesAPIImpl::getCoursePrice(GetCoursePriceParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseGetPrice(params.slug);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    // The price is read from the answer's "data".
    co_return CoursePrice::fromJson(dataOf(response));
}

QCoro::Task<ToggleFavoriteResponse> CoursesAPIImpl::toggleFavorite(ToggleFavoriteParams params)
{
    auto consumer = m_consumer;
    const RequestBody body = params.toJson();
    const HttpResponse response = co_await consumer->post(kToggleFavorite, body);
    // Reads the whole answer, not its "data".
    co_return ToggleFavoriteResponse::fromJson(response.data);
}

QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
CoursesAPIImpl::toggleLectureCompletion(ToggleLectureCompletionParams params)
{
    auto consumer = m_consumer;
    // The lecture id goes into the path and the parameters into the JSON body.
    const QString path = EndPoints::toggleLectureCompletion(params.lectureId);
    const RequestBody body = params.toJson();
    const HttpResponse response = co_await consumer->post(path, body);
    co_return ToggleLectureCompletionResponse::fromJson(response.data);
}

QCoro::Task<WatchTimeResponse> CoursesAPIImpl::updateWatchTime(QString slug, WatchTimeParams params)
{
    auto consumer = m_consumer;
    // The slug, passed apart from the parameters, builds the path.
    const QString path = EndPoints::courseWatchTime(slug);
    const RequestBody body = params.toJson();
    const HttpResponse response = co_await consumer->post(path, body);
    co_return WatchTimeResponse::fromJson(response.data);
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
CoursesAPIImpl::getCourseReviews(GetCourseReviewsParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseReviews(params.slug);
    const QueryParameters query = params.toQuery();
    // Not const, so its data can be moved to the worker.
    HttpResponse response = co_await consumer->get(path, query);
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>> reading =
        readOnWorker(std::move(response.data), [](const nlohmann::ordered_json &data) {
            // Read like coursePage but for reviews, and on a worker.
            return PaginatedList<std::shared_ptr<const CourseReview>>::fromJson(data, CourseReview::fromJson);
        });
    co_return co_await std::move(reading);
}

QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
CoursesAPIImpl::getAssignmentQuestions(GetAssignmentQuestionsParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::assignmentQuestions(params.assignmentId);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    // The questions are parsed on this thread from the whole answer.
    co_return PaginatedList<std::shared_ptr<const QuizQuestion>>::fromJson(response.data, QuizQuestion::fromJson);
}

QCoro::Task<SubmitAssignmentResponse> CoursesAPIImpl::submitAssignment(SubmitAssignmentParams params)
{
    auto consumer = m_consumer;
    // Sent as form data rather than JSON, unlike the other POSTs here.
    const RequestBody body = params.toFormData();
    const HttpResponse response = co_await consumer->post(kSubmitAssignment, body);
    // The result is read from the answer's "data".
    co_return SubmitAssignmentResponse::fromJson(dataOf(response));
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
CoursesAPIImpl::getCourseDiscussions(GetCourseDiscussionsParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseDiscussions(params.slug);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    co_return PaginatedList<std::shared_ptr<const CourseDiscussion>>::fromJson(response.data,
                                                                                CourseDiscussion::fromJson);
}

QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
CoursesAPIImpl::getCourseDiscussionReplies(GetCourseDiscussionRepliesParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseDiscussionReplies(params.discussionId);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    // Replies use the same discussion reader as the top-level discussions.
    co_return PaginatedList<std::shared_ptr<const CourseDiscussion>>::fromJson(response.data,
                                                                                CourseDiscussion::fromJson);
}

QCoro::Task<Message> CoursesAPIImpl::addCourseDiscussion(AddCourseDiscussionParams params)
{
    auto consumer = m_consumer;
    // Same path as getCourseDiscussions: a GET there lists, this POST adds.
    const QString path = EndPoints::courseDiscussions(params.slug);
    const RequestBody body = params.toJson();
    const HttpResponse response = co_await consumer->post(path, body);
    co_return Message::fromJson(response.data);
}

QCoro::Task<ReviewAssignmentResponse> CoursesAPIImpl::getAssignmentAnswers(qint64 assignmentId)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::assignmentAnswers(assignmentId);
    const HttpResponse response = co_await consumer->get(path);
    // The answers are read from the answer's "data".
    co_return ReviewAssignmentResponse::fromJson(dataOf(response));
}

QCoro::Task<QString> CoursesAPIImpl::addCourseReview(AddCourseReviewParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::courseAddReview(params.slug);
    const RequestBody body = params.toJson();
    const HttpResponse response = co_await consumer->post(path, body);
    // Only the top-level "message" string is returned, and it must be present.
    co_return jsonread::requiredString(jsonread::object(response.data, "answer"), "message");
}
