/*
 * Runs each courses API operation against a local fixture server and checks the one request it
 * sends: method, path, query exactly as sent, and JSON body. The server's fallback answers every
 * courses path with a readable body, so each call can also check that its answer is read. A second
 * test goes through the repository and checks that "." and ".." slugs fail with code -7 and no
 * request at all. A third test uses a canned consumer instead of the server and checks that a
 * 2000-lecture tree is read while a worker is waited for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>


#include "core/api/error_handler.h"
#include "features/courses/data/courses_api.h"
#include "features/courses/data/courses_repository.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/canned_consumer.h"
#include "support/fixture_server.h"
#include "support/pool_hold.h"
#include "support/run_task.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

bool startsWith(const std::string &text, const char *prefix)
{
    // rfind starting at position 0 can only match at index 0, so this is a prefix test; an empty
    // prefix always matches.
    return text.rfind(prefix, 0) == 0;
}

// A readable answer for each of the course paths.
Reply courseAnswer(const Request &request)
{
    // The path is compared without its query, in the encoded form it went out in; the prefix
    // checks come before the substring checks below.
    const std::string &path = request.path;
    // Built on every request: one section holding one lecture, so a lesson tree answer reads as
    // exactly one section.
    const json section = course_test::sectionJson(1, "Basics", json::array({course_test::lectureJson(5, "One")}));
    if (startsWith(path, "/api/v1/courses/show/"))
        return Reply::json(json{{"data", course_test::courseJson()}}.dump());
    if (startsWith(path, "/api/v1/courses/sections/"))
        return Reply::json(json{{"data", json::array({section})}}.dump());
    if (startsWith(path, "/api/v1/courses/get-price/"))
        return Reply::json(R"({"data":{"original_price":300,"discounted_price":0,"price_before_tax":300,
                                       "tax_value":42,"coupon_code":null,"total_price":342}})");
    if (startsWith(path, "/api/v1/courses/reviews/"))
        return Reply::json(course_test::pageJson(json::array({course_test::reviewJson(1, "Mona", 5, "Good")})).dump());
    if (path == "/api/v1/favorites/toggle")
        return Reply::json(json{{"success", true}, {"data", course_test::courseJson()}}.dump());
    // Searched anywhere in the path because the lecture id sits before this suffix, as in
    // /api/v1/courses/lectures/42/toggle-completion.
    if (path.find("/toggle-completion") != std::string::npos)
        return Reply::message("Lecture marked as completed.");
    // Also matches an encoded hostile slug such as x%2F..%2F..%2Fadmin, because the path still
    // ends in /watch-time.
    if (path.find("/watch-time") != std::string::npos)
        return Reply::json(R"({"message":"Saved.","data":{"total_watched_seconds":615.0}})");
    // Every path not matched above (my courses, the course list, a home section) gets a one-course
    // page, which is what expectRead's size check of 1 relies on.
    return Reply::json(course_test::pageJson(json::array({course_test::courseJson()})).dump());
}

class CoursesApiTest : public ::testing::Test {
protected:
    // Installed before each test, so the rows below need no per-path replies.
    void SetUp() override { server.setFallback(courseAnswer); }

    // Read from the container on each call, through the same harness the server was given to.
    std::shared_ptr<CoursesApi> api() { return h.container.read(coursesAPIProvider); }

    // Declared before the harness, so the server exists when the harness is built from it.
    Server server;
    api_test::Harness h{server};
};

using ApiCall = std::function<QCoro::Task<void>(std::shared_ptr<CoursesApi>)>;

// A list or page result must hold exactly the one item the fallback returns. Any other result,
// such as a pointer to details or a price, only has to test true.
template <class T> QCoro::Task<void> expectRead(QCoro::Task<T> task)
{
    const T result = co_await std::move(task);
    // The requires-expression is checked at compile time, so only the branch that fits T is
    // compiled.
    if constexpr (requires { result.size(); }) {
        EXPECT_EQ(result.size(), 1);
    } else {
        EXPECT_TRUE(result);
    }
}

// Each operation: its method, its path and query exactly as they went out,
// and its JSON body; every answer is read.
TEST_F(CoursesApiTest, EachOperationSendsItsMethodPathQueryAndBody)
{
    struct Row {
        const char *name;
        ApiCall call;
        const char *method;
        const char *path;
        const char *query;
        // An empty string means the request must carry no body at all; otherwise both sides are
        // parsed, so key order and spacing do not matter.
        const char *body;  // empty: none
    };
    // The empty colleges list sends nothing, while each listed id gets its own indexed key, giving
    // universities[0]=3&universities[1]=7&education_stages[0]=5.
    const auto withIds = [] {
        GetCoursesParams p;
        p.universities = QList<qint64>{3, 7};
        p.colleges = QList<qint64>{};
        p.educationStages = QList<qint64>{5};
        return p;
    };
    const Row rows[] = {
        {"my courses", [](auto a) { return expectRead(a->getMyCourses({3})); }, "GET", "/api/v1/my-courses",
         "page=3", ""},
        {"courses, page only",
         [](auto a) {
             // Only the page is set, yet the expected query still has a bare name key with no
             // value.
             GetCoursesParams p;
             p.page = 2;
             return expectRead(a->getCourses(p));
         },
         "GET", "/api/v1/courses", "page=2&name", ""},
        {"courses by name and category",
         [](auto a) {
             // The name is percent-encoded in full: + becomes %2B, the space %20 and & %26, so it
             // cannot split the query into more keys.
             GetCoursesParams p;
             p.name = QStringLiteral("C++ & more");
             p.categoryId = 4;
             return expectRead(a->getCourses(p));
         },
         "GET", "/api/v1/courses", "page=1&name=C%2B%2B%20%26%20more&category_id=4", ""},
        {"courses by flags",
         [](auto a) {
             // The flags are sent as the words true and false, and false is sent rather than
             // dropped.
             GetCoursesParams p;
             p.subcategoryId = 8;
             p.isTrending = true;
             p.isPopular = false;
             return expectRead(a->getCourses(p));
         },
         "GET", "/api/v1/courses", "page=1&name&subcategory_id=8&is_trending=true&is_popular=false", ""},
        {"courses by lists", [withIds](auto a) { return expectRead(a->getCourses(withIds())); }, "GET",
         "/api/v1/courses", "page=1&name&universities[0]=3&universities[1]=7&education_stages[0]=5", ""},
        {"a home section's courses", [](auto a) { return expectRead(a->getPaginatedCourses({6, 2})); }, "GET",
         "/api/v1/home/section-data/6", "id=6&page=2", ""},
        {"details", [](auto a) { return expectRead(a->getCourseDetails(QStringLiteral("intro-c"))); }, "GET",
         "/api/v1/courses/show/intro-c", "", ""},
        {"lesson tree",
         [](auto a) { return expectRead(a->getCourseSections({QStringLiteral("intro-c"), 1, 1000})); }, "GET",
         "/api/v1/courses/sections/intro-c", "page=1&per_page=1000", ""},
        {"price without a coupon",
         [](auto a) { return expectRead(a->getCoursePrice({QStringLiteral("intro-c"), std::nullopt})); }, "GET",
         "/api/v1/courses/get-price/intro-c", "", ""},
        {"price with a coupon",
         [](auto a) { return expectRead(a->getCoursePrice({QStringLiteral("intro-c"), QStringLiteral("SAVE 20+")})); },
         "GET", "/api/v1/courses/get-price/intro-c", "coupon=SAVE%2020%2B", ""},
        {"reviews", [](auto a) { return expectRead(a->getCourseReviews({QStringLiteral("intro-c"), 1, 2})); }, "GET",
         "/api/v1/courses/reviews/intro-c", "page=1&per_page=2", ""},
        {"favourite",
         [](auto a) -> QCoro::Task<void> {
             const ToggleFavoriteParams params{QStringLiteral("intro-c")};
             const ToggleFavoriteResponse r = co_await a->toggleFavorite(params);
             EXPECT_EQ(r.data->slug, QStringLiteral("intro-c"));
         },
         "POST", "/api/v1/favorites/toggle", "", R"({"course_slug":"intro-c"})"},
        {"completion",
         [](auto a) -> QCoro::Task<void> {
             // The lecture id appears twice, in the path and as the "lecture" field of the body.
             const ToggleLectureCompletionParams params{42};
             const auto r = co_await a->toggleLectureCompletion(params);
             EXPECT_EQ(r->message, QStringLiteral("Lecture marked as completed."));
         },
         "POST", "/api/v1/courses/lectures/42/toggle-completion", "", R"({"lecture":42})"},
        {"watch time",
         [](auto a) -> QCoro::Task<void> {
             const QString slug = QStringLiteral("intro-c");
             const WatchTimeParams params{15};
             const WatchTimeResponse r = co_await a->updateWatchTime(slug, params);
             // The answer's 615.0 is read as the whole number 615.
             EXPECT_EQ(r.data.totalWatchedSeconds, 615);
             EXPECT_EQ(r.message, QStringLiteral("Saved."));
         },
         "POST", "/api/v1/courses/intro-c/watch-time", "", R"({"seconds":15})"},
        // A slug is one path segment, whatever it holds.
        {"hostile slug",
         [](auto a) { return expectRead(a->getCourseDetails(QStringLiteral("../admin?x=1#y"))); }, "GET",
         "/api/v1/courses/show/..%2Fadmin%3Fx%3D1%23y", "", ""},
        {"slug with blanks and Arabic",
         [](auto a) { return expectRead(a->getCourseSections({QStringLiteral("دورة 1/2"), 1, 1000})); }, "GET",
         "/api/v1/courses/sections/%D8%AF%D9%88%D8%B1%D8%A9%201%2F2", "page=1&per_page=1000", ""},
        {"hostile slug in a post",
         [](auto a) -> QCoro::Task<void> {
             // Each slash is sent as %2F, so the dots never act as path segments.
             const QString slug = QStringLiteral("x/../../admin");
             const WatchTimeParams params{1};
             co_await a->updateWatchTime(slug, params);
         },
         "POST", "/api/v1/courses/x%2F..%2F..%2Fadmin/watch-time", "", R"({"seconds":1})"},
    };
    // The request log is cleared per row, so the count of 1 and the last request belong to this
    // row alone.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        // A failure thrown by the call stops the test here instead of passing unseen.
        ASSERT_NO_THROW(runTask(row.call(api())));
        ASSERT_EQ(server.requestCount(), 1u);
        const Request sent = *server.lastRequest();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.path, row.path);
        EXPECT_EQ(sent.query, row.query);
        // Checks the first character, which is the terminator exactly when the body text is empty.
        if (*row.body == '\0')
            EXPECT_TRUE(sent.body.empty()) << sent.body;
        else
            EXPECT_EQ(json::parse(sent.body), json::parse(row.body));
    }
}

// Goes through the repository: both slugs must throw an ErrorHandler with code -7, and a call that
// returns is itself a failure.
TEST_F(CoursesApiTest, ADotSlugIsRefusedBeforeAnythingIsSent)
{
    for (const char *slug : {".", ".."}) {
        SCOPED_TRACE(slug);
        try {
            runTask(h.container.read(coursesRepositoryProvider)->getCourseDetails(QString::fromLatin1(slug)));
            ADD_FAILURE() << "read";
        } catch (const ErrorHandler &error) {
            EXPECT_EQ(error.failure().code, -7);
        }
    }
    // Checked after both slugs, so neither of them reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

// A course of 100,000 lessons takes the readers a good part of a second:
// its tree is read on a worker, so with the pool held the answer is in but
// the tree waits.
TEST(CoursesApiSections, TheTreeIsReadOnAWorker)
{
    // 2000 lectures in a single section, so the answer is large to read.
    json lectures = json::array();
    for (int id = 0; id < 2000; ++id)
        lectures.push_back(course_test::lectureJson(id, "Lesson " + std::to_string(id)));
    // The consumer hands back this JSON without a server and counts how often it answered.
    auto consumer = std::make_shared<norvelanta::test::CannedConsumer>(
        json{{"data", json::array({course_test::sectionJson(1, "All", std::move(lectures))})}});
    // Built directly on the consumer, not read from a container.
    CoursesAPIImpl api(consumer);

    // Stays empty until the task has finished reading; the lambda takes both by reference, so the
    // coroutine writes straight into it.
    std::optional<QList<std::shared_ptr<const CourseSection>>> read;
    auto ask = [](CoursesAPIImpl &from, std::optional<QList<std::shared_ptr<const CourseSection>>> &into)
        -> QCoro::Task<> { into = co_await from.getCourseSections(GetCourseSectionsParams{QStringLiteral("c"), 1, 0}); };
    // The first callable starts the task and drops it without waiting; the second reports when the
    // result has arrived. per_page 0 is passed as given.
    EXPECT_TRUE(norvelanta::test::waitsForAWorker([&] { (void)ask(api, read); }, [&] { return read.has_value(); }));
    EXPECT_EQ(consumer->answered(), 1);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->front()->lectures.size(), 2000);
    // The last lecture keeps its order and its title built from id 1999.
    EXPECT_EQ(read->front()->lectures.back()->title, QStringLiteral("Lesson 1999"));
}

} // namespace
