/*
 * Reads and posts course discussions on the demo backend through the app's CoursesRepository. Each
 * test gets a new server with all demo routes registered. board fetches pages of ten from the data
 * structures course, whose seeded questions split into 10 and 2. Posting needs a session, given by
 * demo_test::signInAsLearner; before that the backend answers 401.
 */
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "demo_backend.h"
#include "demo_sign_in.h"
#include "features/auth/data/auth_repository.h"
#include "features/courses/data/courses_repository.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::demo::DemoAccounts;
using norvelanta::demo::DemoCatalogue;
using norvelanta::fixture::Server;
using api_test::failureOf;
using norvelanta::test::runTask;

namespace {

using DiscussionPage = PaginatedList<std::shared_ptr<const CourseDiscussion>>;

// The demo boards read by the app's own repository and its strict readers.
class DemoDiscussionsTest : public ::testing::Test {
protected:
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    std::shared_ptr<CoursesRepository> courses() { return h.container.read(coursesRepositoryProvider); }
    void signInAsLearner() { demo_test::signInAsLearner(h); }
    // The page size is fixed at 10 and pages start at 1, so board(2) holds the questions after the
    // first ten.
    DiscussionPage board(qint64 page) {
        return runTask(courses()->getCourseDiscussions({QString::fromLatin1(DemoCatalogue::dataStructuresSlug), page, 10}));
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(DemoDiscussionsTest, TheSeededBoardReadsInTwoPagesInBothLanguages) {
    // The same counts and reply layout are expected in both languages; only the text follows the
    // language set on the harness.
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        h.language().set(QString::fromLatin1(language));
        const DiscussionPage first = board(1);
        const DiscussionPage second = board(2);
        ASSERT_EQ(first.data().size(), 10);
        ASSERT_EQ(second.data().size(), 2);
        // hasNoMore on page 2 means the board holds 12 questions in all: 10 + 2.
        EXPECT_TRUE(second.hasNoMore());
        // The newest question, shown first, has five replies, the second of
        // them without a picture; the next two have none.
        const auto &newest = first.data().front();
        EXPECT_TRUE(first.data()[1]->replies.isEmpty());
        EXPECT_TRUE(first.data()[2]->replies.isEmpty());
        ASSERT_EQ(newest->replies.size(), 5);
        EXPECT_FALSE(newest->replies[1]->user.image.has_value());
        EXPECT_TRUE(newest->replies[0]->user.image.has_value());
        // Fetched on their own, the newest question's replies are the same five that came embedded
        // in it.
        const DiscussionPage replies = runTask(courses()->getCourseDiscussionReplies({newest->id, 1, 10}));
        EXPECT_EQ(replies.data().size(), 5);
    }
}

TEST_F(DemoDiscussionsTest, ASignedInLearnerPostsAQuestionAndAReply) {
    const QString slug = QStringLiteral("calculus-1");
    AddCourseDiscussionParams question{slug, QStringLiteral("Is the exam open book?"), std::nullopt};
    // Before sign-in the post is refused with 401.
    EXPECT_EQ(failureOf(courses()->addCourseDiscussion(question)).code, 401);

    signInAsLearner();
    // The new question comes first on page 1, as the newest, under the signed-in learner's name.
    EXPECT_FALSE(runTask(courses()->addCourseDiscussion(question)).message.isEmpty());
    const DiscussionPage questions = runTask(courses()->getCourseDiscussions({slug, 1, 10}));
    ASSERT_FALSE(questions.data().isEmpty());
    const auto newest = questions.data().front();
    EXPECT_EQ(newest->content, QStringLiteral("Is the exam open book?"));
    EXPECT_EQ(newest->user.name, QStringLiteral("Salma Hassan"));

    // Giving the question's id as the third field makes this a reply; it is then the only reply
    // listed under that question.
    AddCourseDiscussionParams reply{slug, QStringLiteral("Yes."), newest->id};
    runTask(courses()->addCourseDiscussion(reply));
    const DiscussionPage replies = runTask(courses()->getCourseDiscussionReplies({newest->id, 1, 10}));
    ASSERT_EQ(replies.data().size(), 1);
    EXPECT_EQ(replies.data()[0]->content, QStringLiteral("Yes."));

    // A blank text, or a reply to a question of another course, is refused.
    EXPECT_EQ(failureOf(courses()->addCourseDiscussion({slug, QStringLiteral("  "), std::nullopt})).code,
              422);
    // A question id from calculus-1 posted under the data structures course gives 404.
    AddCourseDiscussionParams elsewhere{QString::fromLatin1(DemoCatalogue::dataStructuresSlug), QStringLiteral("Hi"),
                                        newest->id};
    EXPECT_EQ(failureOf(courses()->addCourseDiscussion(elsewhere)).code, 404);
}

} // namespace
