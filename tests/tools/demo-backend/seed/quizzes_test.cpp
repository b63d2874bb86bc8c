/*
 * Checks reviewing quiz answers on the demo backend through CoursesRepository.
 * getAssignmentAnswers answers 401 without a session and 404 before the quiz is handed in. After
 * submitAssignment, the review's result matches what the grading returned. Quiz 108 is then read
 * in Arabic as the seed handed it in.
 */
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "demo_backend.h"
#include "demo_sign_in.h"
#include "features/courses/data/courses_repository.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::fixture::Server;
using api_test::failureOf;
using norvelanta::test::runTask;

namespace {

// Quiz 104 is open in the data structures course; 108 came handed in.
class DemoQuizzesTest : public ::testing::Test {
protected:
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    std::shared_ptr<CoursesRepository> courses() { return h.container.read(coursesRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
};

TEST_F(DemoQuizzesTest, TheAnswersAreThoseOfTheLastSubmissionGraded) {
    EXPECT_EQ(failureOf(courses()->getAssignmentAnswers(104)).code, 401);
    demo_test::signInAsLearner(h);
    EXPECT_EQ(failureOf(courses()->getAssignmentAnswers(104)).code, 404);  // not handed in yet
    EXPECT_EQ(failureOf(courses()->getAssignmentAnswers(99)).code, 404);

    // Right on question 1, wrong on 2, question 5's right option (its text
    // is empty), nothing for the rest.
    QuizAnswers answers = QuizAnswers()
                              .withAnswer(10401, QStringLiteral("option_2"))
                              .withAnswer(10402, QStringLiteral("option_2"))
                              .withAnswer(10405, QStringLiteral("option_2"));
    // Three of the twelve questions are answered, keyed by question id (10401 is question 1); the
    // rest are left out.
    const SubmitAssignmentResponse graded = runTask(courses()->submitAssignment({104, answers}));
    const ReviewAssignmentResponse review = runTask(courses()->getAssignmentAnswers(104));
    // The review's result must be the pair of totalQuestions and correctAnswers from the grading
    // answer.
    EXPECT_EQ(review.result, (ReviewResult{graded.totalQuestions, graded.correctAnswers}));
    // The review lists every question, answered or not, in question order: index 0 is 10401 and
    // index 4 is 10405.
    ASSERT_EQ(review.answers.size(), 12);
    EXPECT_TRUE(review.answers[0].isCorrect);
    EXPECT_EQ(review.answers[0].selectedOption, QStringLiteral("Statement B"));
    EXPECT_FALSE(review.answers[1].isCorrect);
    EXPECT_EQ(review.answers[1].correctOption, QStringLiteral("Statement A"));
    EXPECT_TRUE(review.answers[4].isCorrect);
    // Question 5's right option has empty text, read as an empty QString rather than as missing.
    EXPECT_EQ(review.answers[4].correctOption, QString());
    // A question left out has no selectedOption and counts as wrong.
    EXPECT_FALSE(review.answers[5].selectedOption.has_value());
    EXPECT_FALSE(review.answers[5].isCorrect);

    // Handed in with the seed: one left out, one whose pick has no text.
    h.language().set(QStringLiteral("ar"));
    const ReviewAssignmentResponse seeded = runTask(courses()->getAssignmentAnswers(108));
    ASSERT_EQ(seeded.answers.size(), 12);
    // In the seeded hand-in, question 4 was left out; question 3's pick has no text, so it reads
    // as no selectedOption and is not correct.
    EXPECT_FALSE(seeded.answers[3].selectedOption.has_value());
    EXPECT_FALSE(seeded.answers[2].isCorrect);
    EXPECT_FALSE(seeded.answers[2].selectedOption.has_value());
    // With the language set to Arabic, the question text also comes back in Arabic.
    EXPECT_TRUE(seeded.answers[0].question.startsWith(QStringLiteral("السؤال")));
}

} // namespace
