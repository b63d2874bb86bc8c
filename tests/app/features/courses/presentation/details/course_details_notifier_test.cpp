/*
 * Tests the course details notifier against a loopback fixture server whose three detail endpoints
 * answer with canned JSON unless a test replaces them. The real repository is wrapped so that a
 * shared counter rises once for each repository call that has come back, and the tests wait on
 * that running total instead of on time. Replies can be held back and released to force an order
 * of answers. State is read through the container or recorded as it changes by watch(). A
 * held-back or failing reply has to be set before the member is first built, because building it
 * sends the three loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QCoreApplication>

#include "core/api/error_handler.h"
#include "features/courses/data/courses_repository.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

using namespace std::chrono_literals;

// The real repository, counting the calls that have come back (with an
// answer or a failure). A call's outcome is handed to its caller before the
// count moves, so once the count is reached the callers have seen them all.
class SettlingRepository final : public CoursesRepository {
public:
    // inner does the real work; settled is the same counter the fixture reads, so both sides see
    // one running total.
    SettlingRepository(std::shared_ptr<CoursesRepository> inner, std::shared_ptr<int> settled)
        : m_inner(std::move(inner)), m_settled(std::move(settled)) {}

    // Each override hands its arguments to the inner repository unchanged and wraps the task in
    // counted, so the toggles and other calls move the count just as the three loads do.
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getMyCourses(GetMyCoursesParams p) override {
        return counted(m_inner->getMyCourses(std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getCourses(GetCoursesParams p) override {
        return counted(m_inner->getCourses(std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getPaginatedCourses(GetLayoutDataParams p) override {
        return counted(m_inner->getPaginatedCourses(std::move(p)));
    }
    QCoro::Task<std::shared_ptr<const Course>> getCourseDetails(QString slug) override {
        return counted(m_inner->getCourseDetails(std::move(slug)));
    }
    QCoro::Task<QList<std::shared_ptr<const CourseSection>>> getCourseSections(GetCourseSectionsParams p) override {
        return counted(m_inner->getCourseSections(std::move(p)));
    }
    QCoro::Task<std::shared_ptr<const CoursePrice>> getCoursePrice(GetCoursePriceParams p) override {
        return counted(m_inner->getCoursePrice(std::move(p)));
    }
    QCoro::Task<ToggleFavoriteResponse> toggleFavorite(ToggleFavoriteParams p) override {
        return counted(m_inner->toggleFavorite(std::move(p)));
    }
    QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
    toggleLectureCompletion(ToggleLectureCompletionParams p) override {
        return counted(m_inner->toggleLectureCompletion(std::move(p)));
    }
    QCoro::Task<WatchTimeResponse> updateWatchTime(QString slug, WatchTimeParams p) override {
        return counted(m_inner->updateWatchTime(std::move(slug), std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>> getCourseReviews(GetCourseReviewsParams p) override {
        return counted(m_inner->getCourseReviews(std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
    getAssignmentQuestions(GetAssignmentQuestionsParams p) override {
        return counted(m_inner->getAssignmentQuestions(std::move(p)));
    }
    QCoro::Task<SubmitAssignmentResponse> submitAssignment(SubmitAssignmentParams p) override {
        return counted(m_inner->submitAssignment(std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussions(GetCourseDiscussionsParams p) override {
        return counted(m_inner->getCourseDiscussions(std::move(p)));
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussionReplies(GetCourseDiscussionRepliesParams p) override {
        return counted(m_inner->getCourseDiscussionReplies(std::move(p)));
    }
    QCoro::Task<Message> addCourseDiscussion(AddCourseDiscussionParams p) override {
        return counted(m_inner->addCourseDiscussion(std::move(p)));
    }
    QCoro::Task<ReviewAssignmentResponse> getAssignmentAnswers(qint64 id) override {
        return counted(m_inner->getAssignmentAnswers(id));
    }
    QCoro::Task<QString> addCourseReview(AddCourseReviewParams p) override {
        return counted(m_inner->addCourseReview(std::move(p)));
    }

private:
    // Counts once the caller has taken the outcome: the count moves in a
    // continuation posted after the caller's own.
    template <class T> QCoro::Task<T> counted(QCoro::Task<T> call) {
        // Copied into the coroutine frame, so the counter stays reachable through the frame alone,
        // whatever happens to this repository while the call is pending.
        auto settled = m_settled;
        // Its destructor runs when the frame unwinds, both after a value and after a thrown
        // failure, so failed calls are counted as well.
        struct Count {
            std::shared_ptr<int> settled;
            // The lambda holds its own copy of the pointer, because the queued call runs on a
            // later turn of the event loop, after the frame is gone.
            ~Count() { QMetaObject::invokeMethod(QCoreApplication::instance(), [s = settled] { ++*s; }, Qt::QueuedConnection); }
        } count{settled};
        // A failure of the inner task is rethrown here to the caller, and the count still moves
        // through Count's destructor.
        co_return co_await std::move(call);
    }

    std::shared_ptr<CoursesRepository> m_inner;
    std::shared_ptr<int> m_settled;
};

// A later server.reply for the same method and path takes over from these, which the tests use to
// stall or fail one part.
const char *const kShow = "/api/v1/courses/show/intro-c";
const char *const kSections = "/api/v1/courses/sections/intro-c";
const char *const kReviews = "/api/v1/courses/reviews/intro-c";

// The name is a parameter so that the invalidation test can tell an old answer from a new one.
json detailsBody(const std::string &name = "Intro to C") {
    return json{{"data", course_test::courseJson("intro-c", name)}};
}
// Two sections, holding lectures 5 and 9 and then lecture 11; the completion tests toggle 9, the
// second lecture of the first section.
json treeBody() {
    return json{{"data", json::array({course_test::sectionJson(1, "Basics",
                                                               json::array({course_test::lectureJson(5, "One"),
                                                                            course_test::lectureJson(9, "Two")})),
                                      course_test::sectionJson(2, "More",
                                                               json::array({course_test::lectureJson(11, "Three")}))})}};
}
// The first test reads a total of 5 from this page's meta while the page holds only two reviews.
json reviewsBody() {
    return course_test::pageJson(json::array({course_test::reviewJson(1, "Mona", 5, "Clear."),
                                              course_test::reviewJson(2, "Omar", 4, nullptr)}),
                                 1, 3, 2, 5);
}

class CourseDetailsNotifierTest : public ::testing::Test {
protected:
    // Each test starts with all three parts of intro-c answering at once.
    CourseDetailsNotifierTest() {
        server.reply("GET", kShow, Reply::json(detailsBody().dump()));
        server.reply("GET", kSections, Reply::json(treeBody().dump()));
        server.reply("GET", kReviews, Reply::json(reviewsBody().dump()));
    }

    state::NotifierProvider<CourseDetailsNotifier> provider(const QString &slug = QStringLiteral("intro-c")) {
        return courseDetailsNotifierProvider(slug);
    }
    CourseDetailsNotifier &notifier(const QString &slug = QStringLiteral("intro-c")) {
        return h.container.notifier(provider(slug));
    }
    CourseDetailsState current(const QString &slug = QStringLiteral("intro-c")) {
        return h.container.read(provider(slug));
    }
    // Listens as a screen does, recording every state.
    void watch(const QString &slug = QStringLiteral("intro-c")) {
        // The third argument makes the listener fire at once, so states holds the initial state as
        // soon as watch returns. Keeping the subscription in the fixture keeps the member listened
        // to until reset.
        subscription = h.container.listen(
            provider(slug), [this](const CourseDetailsState *, const CourseDetailsState &s) { states.push_back(s); },
            true);
    }
    // The count never resets within a test, so n is a running total: 3 after the first loads, plus
    // one for each later repository call.
    bool settledAt(int n) { return waitUntil([&] { return *settled >= n; }); }
    // Answers the held-back requests once they have all arrived.
    bool release(std::size_t stalled = 1) {
        // Waiting for the request to arrive first matters: a release that ran before it arrived
        // would leave it held for good.
        if (!waitUntil([&] { return server.stalledCount() >= stalled; })) return false;
        server.releaseStalled();
        return true;
    }
    // Matches on path alone, whatever the method or query.
    std::size_t requestsTo(const std::string &path) const {
        std::size_t n = 0;
        for (const Request &r : server.requests())
            n += r.path == path;
        return n;
    }
    // Rethrows in order to look inside; any exception other than ErrorHandler gives 0, so an
    // unexpected type fails the comparison instead of escaping the test.
    static int codeOf(const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const ErrorHandler &e) {
            return e.failure().code;
        } catch (...) {
            return 0;
        }
    }

    // Members are built in declaration order, and h takes server, clock and settled in its
    // initialiser, so these four must stay above it.
    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<int> settled = std::make_shared<int>(0);
    api_test::Harness h{server, api_test::Harness::patient(),
                        {state::clockProvider.overrideWithValue(clock),
                         coursesRepositoryProvider.overrideWith([s = settled](state::Ref ref) -> std::shared_ptr<CoursesRepository> {
                             // The repository is built from the real implementation fed by the
                             // watched API provider, with only the counting added.
                             return std::make_shared<SettlingRepository>(
                                 std::make_shared<CoursesRepositoryImpl>(ref.watch(coursesAPIProvider)), s);
                         })}};
    std::vector<CourseDetailsState> states;
    state::Subscription subscription;
};

TEST_F(CourseDetailsNotifierTest, EachAnswerLandsInItsOwnFieldInWhateverOrderTheyCome) {
    server.reply("GET", kShow, Reply::stalled(detailsBody().dump()));
    watch();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].toString(),
              QStringLiteral("CourseDetailsState(course: AsyncLoading(), sections: AsyncLoading(), reviews: "
                             "AsyncLoading(), toggleFavorite: AsyncData(value: null), toggleLectureCompletion: "
                             "AsyncData(value: null))"));

    // The details, asked first, answer last.
    ASSERT_TRUE(settledAt(2));
    // At a count of 2 the sections and reviews have come back, and the stalled details have not.
    const CourseDetailsState partial = current();
    EXPECT_TRUE(partial.course.isLoading());
    ASSERT_TRUE(partial.sections.isData());
    ASSERT_TRUE(partial.reviews.isData());
    // The details arrive last; the two parts already loaded must not be touched by this answer.
    ASSERT_TRUE(release());
    ASSERT_TRUE(settledAt(3));

    const CourseDetailsState done = current();
    ASSERT_TRUE(done.course.isData());
    EXPECT_EQ(done.course.value()->name, QStringLiteral("Intro to C"));
    EXPECT_EQ(done.sections, partial.sections);  // the same records: nothing overwritten
    EXPECT_EQ(done.reviews, partial.reviews);
    ASSERT_EQ(done.sections.value().size(), 2);
    EXPECT_EQ(done.sections.value()[0]->lectures.size(), 2);
    EXPECT_EQ(done.reviews.value().size(), 2);
    EXPECT_EQ(done.reviews.value().meta().total, 5);
    EXPECT_TRUE(done.toggleFavorite.isData() && done.toggleFavorite.value() == nullptr);
    // Initial, then one change per answer.
    EXPECT_EQ(states.size(), 4u);

    // The whole tree in one request, two reviews of page 1.
    for (const Request &r : server.requests()) {
        // The sections are asked for as one page of up to 1000, the reviews as page 1 of 2, and
        // the details with no query at all.
        const char *expected = r.path == kSections ? "page=1&per_page=1000" : r.path == kReviews ? "page=1&per_page=2" : "";
        EXPECT_EQ(r.query, expected) << r.path;
    }
    // Three requests in all: the late details answer triggered no second load.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(CourseDetailsNotifierTest, OneFailingPartSparesTheOthers) {
    // Only the reviews fail; the code and the message come from this reply.
    server.reply("GET", kReviews, Reply::message("Reviews are resting.", 500));
    watch();
    ASSERT_TRUE(settledAt(3));
    const CourseDetailsState s = current();
    EXPECT_TRUE(s.course.isData());
    EXPECT_TRUE(s.sections.isData());
    ASSERT_TRUE(s.reviews.isError());
    EXPECT_EQ(codeOf(s.reviews.error()), 500);
    EXPECT_EQ(errorMessage(s.reviews.error()), QStringLiteral("Reviews are resting."));
}

TEST_F(CourseDetailsNotifierTest, AnUnknownSlugFailsEachPartAndARetryLoadsIt) {
    const QString slug = QStringLiteral("nope");
    // Nothing is served for this slug, and every part fails with 404.
    watch(slug);
    ASSERT_TRUE(settledAt(3));
    CourseDetailsState s = current(slug);
    for (const auto &error : {s.course.error(), s.sections.error(), s.reviews.error()})
        EXPECT_EQ(codeOf(error), 404);

    // The course comes to exist; the app bar's retry reloads the course
    // alone and shows the error until the answer replaces it.
    server.reply("GET", "/api/v1/courses/show/nope", Reply::json(json{{"data", course_test::courseJson("nope")}}.dump()));
    server.reply("GET", "/api/v1/courses/sections/nope", Reply::json(treeBody().dump()));
    server.reply("GET", "/api/v1/courses/reviews/nope", Reply::json(reviewsBody().dump()));
    // getCourseDetails emits no loading state: the error stays visible until the answer replaces
    // it.
    const std::size_t before = states.size();
    notifier(slug).getCourseDetails();
    EXPECT_EQ(states.size(), before);
    EXPECT_TRUE(current(slug).course.isError());
    // A total of 4: the three first loads plus the single details reload.
    ASSERT_TRUE(settledAt(4));
    s = current(slug);
    ASSERT_TRUE(s.course.isData());
    EXPECT_EQ(s.course.value()->slug, slug);
    EXPECT_TRUE(s.sections.isError());
    // Only the details were asked again; the sections keep their error.
    EXPECT_EQ(server.requestCount(), 4u);

    // The other retries invalidate the member: everything loads again.
    h.container.invalidate(provider(slug));
    s = current(slug);
    EXPECT_TRUE(s.course.isLoading() && s.sections.isLoading() && s.reviews.isLoading());
    // 4 so far, plus the three loads of the rebuilt member.
    ASSERT_TRUE(settledAt(7));
    s = current(slug);
    EXPECT_TRUE(s.course.isData() && s.sections.isData() && s.reviews.isData());
}

TEST_F(CourseDetailsNotifierTest, AReturnWithinTenSecondsFindsItLoadedAndSendsNothing) {
    watch();
    ASSERT_TRUE(settledAt(3));
    const CourseDetailsState loaded = current();
    // Dropping the only listener starts the member's disposal countdown on the fake clock.
    subscription.reset();
    h.container.flushDisposals();

    // 9.9 seconds is under the ten-second limit, so the member survives, and a new listener
    // receives the loaded state with no requests sent.
    clock->advance(9900ms);
    h.container.flushDisposals();
    watch();
    EXPECT_EQ(states.back(), loaded);
    EXPECT_EQ(server.requestCount(), 3u);

    subscription.reset();
    // Ten more seconds pass the limit, so the member is disposed and the next watch builds it
    // afresh: 3 requests plus 3 more gives 6.
    clock->advance(10s);
    h.container.flushDisposals();
    EXPECT_FALSE(h.container.exists(provider()));
    watch();
    EXPECT_TRUE(states.back().course.isLoading());
    ASSERT_TRUE(settledAt(6));
    EXPECT_EQ(server.requestCount(), 6u);
}

TEST_F(CourseDetailsNotifierTest, AnAnswerForAnInvalidatedMemberIsDropped) {
    int shows = 0;
    // shows counts the details requests of both builds.
    server.on("GET", kShow, [&shows](const Request &) {
        // The first answer is held back until the member was rebuilt and
        // has its new answer.
        return ++shows == 1 ? Reply::stalled(detailsBody("Old").dump()) : Reply::json(detailsBody("New").dump());
    });
    watch();
    // A count of 2 means the first build has its sections and reviews, while its details answer is
    // still held.
    ASSERT_TRUE(settledAt(2));
    h.container.invalidate(provider());
    // 2 plus the three loads of the rebuilt member; the details now say New.
    ASSERT_TRUE(settledAt(5));
    EXPECT_EQ(current().course.value()->name, QStringLiteral("New"));

    // Releasing the old build's answer moves the count to 6, but the state keeps New and the
    // sections from the rebuild.
    ASSERT_TRUE(release());
    ASSERT_TRUE(settledAt(6));
    EXPECT_EQ(current().course.value()->name, QStringLiteral("New"));
    EXPECT_TRUE(current().sections.isData());
}

TEST_F(CourseDetailsNotifierTest, ACompletionToggleFlipsAtOnceAndAFailureRestoresTheTree) {
    watch();
    ASSERT_TRUE(settledAt(3));
    const auto tree = current().sections.value();
    const auto five = tree[0]->lectures[0];
    const auto nine = tree[0]->lectures[1];
    ASSERT_EQ(nine->id, 9);
    ASSERT_FALSE(nine->isCompleted);

    server.reply("POST", "/api/v1/courses/lectures/9/toggle-completion",
                 Reply::stalled(R"({"message":"Not enrolled."})", 403));
    // The lecture is flipped before any answer, in a copied tree.
    notifier().toggleLectureCompletion(9);
    const auto flipped = current().sections.value();
    EXPECT_TRUE(flipped[0]->lectures[1]->isCompleted);
    EXPECT_EQ(flipped[0]->lectures[0], five);  // untouched lectures stay the same objects
    EXPECT_EQ(flipped[1]->lectures[0], tree[1]->lectures[0]);
    EXPECT_TRUE(current().toggleLectureCompletion.isData());  // never loading

    ASSERT_TRUE(release());
    ASSERT_TRUE(settledAt(4));
    CourseDetailsState s = current();
    // The failure puts back the very list and lecture objects from before the flip, not equal
    // copies.
    EXPECT_EQ(s.sections.value(), tree);
    EXPECT_EQ(s.sections.value()[0]->lectures[1], nine);
    ASSERT_TRUE(s.toggleLectureCompletion.isError());
    EXPECT_EQ(codeOf(s.toggleLectureCompletion.error()), 403);
    const Request sent = *server.lastRequest();
    // The body names only the lecture id.
    EXPECT_EQ(json::parse(sent.body), json::parse(R"({"lecture":9})"));

    // A success keeps the flip and holds the answer.
    server.reply("POST", "/api/v1/courses/lectures/9/toggle-completion", Reply::message("Marked as done."));
    notifier().toggleLectureCompletion(9);
    // One more repository call, so the total becomes 5.
    ASSERT_TRUE(settledAt(5));
    s = current();
    EXPECT_TRUE(s.sections.value()[0]->lectures[1]->isCompleted);
    ASSERT_TRUE(s.toggleLectureCompletion.isData());
    EXPECT_EQ(s.toggleLectureCompletion.value()->message, QStringLiteral("Marked as done."));
}

TEST_F(CourseDetailsNotifierTest, NoCompletionToggleIsSentWhileTheTreeLoadsOrFailed) {
    server.reply("GET", kSections, Reply::stalled(treeBody().dump()));
    watch();
    // Only the details and reviews have come back; the sections are still held.
    ASSERT_TRUE(settledAt(2));
    // With the tree loading, the toggle changes nothing and sends nothing.
    notifier().toggleLectureCompletion(9);
    EXPECT_TRUE(current().sections.isLoading());
    ASSERT_TRUE(release());
    ASSERT_TRUE(settledAt(3));

    server.reply("GET", kSections, Reply::message("Down.", 500));
    h.container.invalidate(provider());
    // The invalidated member loads again: 3 plus 3, and this time the sections fail.
    ASSERT_TRUE(settledAt(6));
    ASSERT_TRUE(current().sections.isError());
    const CourseDetailsState failed = current();
    notifier().toggleLectureCompletion(9);
    EXPECT_EQ(current(), failed);
    // No toggle reached the server at any point, neither while loading nor after the failure.
    EXPECT_EQ(requestsTo("/api/v1/courses/lectures/9/toggle-completion"), 0u);
}

TEST_F(CourseDetailsNotifierTest, AFavouriteToggleReplacesTheCourseOrTurnsItIntoTheError) {
    watch();
    ASSERT_TRUE(settledAt(3));
    json favourite = course_test::courseJson("intro-c", "Intro to C, 2nd edition");
    favourite["is_favorite"] = true;
    // A success carries the whole updated course, which replaces the loaded one.
    server.reply("POST", "/api/v1/favorites/toggle", Reply::json(json{{"success", true}, {"data", favourite}}.dump()));
    notifier().toggleFavorite();
    // Unlike the details reload, a favourite toggle never sets the course loading.
    EXPECT_FALSE(current().course.isLoading());
    ASSERT_TRUE(settledAt(4));
    CourseDetailsState s = current();
    ASSERT_TRUE(s.course.isData());
    EXPECT_TRUE(s.course.value()->isFavorite);
    EXPECT_EQ(s.course.value()->name, QStringLiteral("Intro to C, 2nd edition"));
    // The toggle result and the course are the same object.
    EXPECT_EQ(s.toggleFavorite.value(), s.course.value());
    EXPECT_EQ(json::parse(server.lastRequest()->body), json::parse(R"({"course_slug":"intro-c"})"));

    // A failed toggle turns the course itself into the error, while the sections are left as they
    // were.
    server.reply("POST", "/api/v1/favorites/toggle", Reply::message("Unauthenticated.", 401));
    notifier().toggleFavorite();
    ASSERT_TRUE(settledAt(5));
    s = current();
    ASSERT_TRUE(s.course.isError());
    ASSERT_TRUE(s.toggleFavorite.isError());
    EXPECT_EQ(codeOf(s.course.error()), 401);
    EXPECT_TRUE(s.sections.isData());
}

} // namespace
