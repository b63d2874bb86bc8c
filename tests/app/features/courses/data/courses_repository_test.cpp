/*
 * Checks that the courses repository turns every bad or failing answer into a single ErrorHandler
 * failure. Each row gets a fresh fixture server that answers one method and path with a given
 * reply, then makes one repository call and compares the failure with the expected one. Badly
 * shaped bodies all give Failures::unknown(), an error status keeps its code and the server's
 * message, and a stopped server gives -6. Every row also checks that exactly one request went out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/api/error_handler.h"
#include "features/courses/data/courses_repository.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using api_test::failureOf;

namespace {

using RepositoryCall = std::function<QCoro::Task<void>(std::shared_ptr<CoursesRepository>)>;

// Awaits the task and drops its result, so calls with any return type fit RepositoryCall.
template <class T> QCoro::Task<void> drop(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Every call uses the slug intro-c, so its path matches the path the row's server answers.
const RepositoryCall callDetails = [](auto r) { return drop(r->getCourseDetails(QStringLiteral("intro-c"))); };
const RepositoryCall callSections = [](auto r) { return drop(r->getCourseSections({QStringLiteral("intro-c"), 1, 1000})); };
// Default parameters, so the request goes to /api/v1/courses.
const RepositoryCall callCourses = [](auto r) { return drop(r->getCourses({})); };
const RepositoryCall callFavourite = [](auto r) { return drop(r->toggleFavorite({QStringLiteral("intro-c")})); };
const RepositoryCall callWatchTime = [](auto r) { return drop(r->updateWatchTime(QStringLiteral("intro-c"), {15})); };
const RepositoryCall callReviews = [](auto r) { return drop(r->getCourseReviews({QStringLiteral("intro-c"), 1, 2})); };

// The "second" course with one key removed, to be put next to a complete course on the same page.
json courseWithout(const char *key)
{
    json course = course_test::courseJson("second");
    course.erase(key);
    return course;
}

// Every failure leaves the repository as an ErrorHandler: a body the readers
// refuse, a "data" of the wrong shape, a status with the server's message.
TEST(CoursesRepository, BadAnswersFailAsAWholeWithTheirCode)
{
    const json goodSection =
        course_test::sectionJson(1, "Basics", json::array({course_test::lectureJson(5, "One")}));
    const json quizSection = course_test::sectionJson(
        2, "Quiz", json::array({course_test::lectureJson(6, "Two"), course_test::lectureJson(7, "Three", "quiz")}));
    struct Row {
        const char *name;
        const char *method;
        const char *path;
        Reply reply;
        RepositoryCall call;
        Failure expected;
    };
    // Every body the readers refuse is expected to give this same failure.
    const Failure unknown = Failures::unknown();
    // A page with one complete course and one lacking is_favorite must fail as a whole, with no
    // partial result.
    const Row rows[] = {
        {"one course of the page lacks is_favorite", "GET", "/api/v1/courses",
         Reply::json(course_test::pageJson(json::array({course_test::courseJson(), courseWithout("is_favorite")})).dump()),
         callCourses, unknown},
        {"page data not a list", "GET", "/api/v1/courses", Reply::json(R"({"data":{"id":1}})"), callCourses, unknown},
        {"one lecture of an unknown type", "GET", "/api/v1/courses/sections/intro-c",
         Reply::json(json{{"data", json::array({goodSection, quizSection})}}.dump()), callSections, unknown},
        {"tree data an object", "GET", "/api/v1/courses/sections/intro-c",
         Reply::json(json{{"data", goodSection}}.dump()), callSections, unknown},
        {"details data a list", "GET", "/api/v1/courses/show/intro-c",
         Reply::json(json{{"data", json::array({course_test::courseJson()})}}.dump()), callDetails, unknown},
        {"details without data", "GET", "/api/v1/courses/show/intro-c", Reply::json(course_test::courseJson().dump()),
         callDetails, unknown},
        {"details data null", "GET", "/api/v1/courses/show/intro-c", Reply::json(R"({"data":null})"), callDetails,
         unknown},
        {"details answer a list", "GET", "/api/v1/courses/show/intro-c", Reply::json("[]"), callDetails, unknown},
        {"details not JSON", "GET", "/api/v1/courses/show/intro-c", Reply::text("<html>ok</html>"), callDetails, unknown},
        {"favourite without success", "POST", "/api/v1/favorites/toggle",
         Reply::json(json{{"data", course_test::courseJson()}}.dump()), callFavourite, unknown},
        {"watch time total as text", "POST", "/api/v1/courses/intro-c/watch-time",
         Reply::json(R"({"message":"ok","data":{"total_watched_seconds":"15"}})"), callWatchTime, unknown},
        {"a review without a user", "GET", "/api/v1/courses/reviews/intro-c",
         Reply::json(R"({"data":[{"id":1,"rating":5,"review":null,"created_at":"2024-01-01T00:00:00Z"}]})"), callReviews,
         unknown},
        {"a status with the server's message", "GET", "/api/v1/courses/show/intro-c",
         Reply::message("This course is no longer available.", 422), callDetails,
         {422, QStringLiteral("This course is no longer available.")}},
        {"not found", "GET", "/api/v1/courses/show/intro-c", Reply::message("Course not found.", 404), callDetails,
         {404, QStringLiteral("Course not found.")}},
        {"signed out", "POST", "/api/v1/favorites/toggle", Reply::message("Unauthenticated.", 401), callFavourite,
         {401, QStringLiteral("Unauthenticated.")}},
    };
    // A new server and harness per row, so one row's reply can never answer another; the server is
    // built before the harness that uses it.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Server server;
        server.reply(row.method, row.path, row.reply);
        api_test::Harness h(server);
        EXPECT_EQ(failureOf(row.call(h.container.read(coursesRepositoryProvider))), row.expected);
        // Exactly one request per row, so a failure never led to a second request.
        EXPECT_EQ(server.requestCount(), 1u);
    }
}

TEST(CoursesRepository, ARefusedConnectionIsMinusSix)
{
    Server closed;
    api_test::Harness h(closed);
    // Stopped only after the harness is built, so the call meets a refused connection, which must
    // give code -6.
    closed.stop();
    EXPECT_EQ(failureOf(callDetails(h.container.read(coursesRepositoryProvider))).code, -6);
}

} // namespace
