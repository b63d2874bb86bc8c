/*
 * Tests the quiz records. QuizQuestion::fromJson truncates a fractional id, keeps an empty option
 * as an offered text, and treats a null or absent option as missing, while a bad required key
 * throws. SubmitAssignmentResponse needs all three counts. QuizAnswers::withAnswer replaces the
 * answer for a question already answered in its place, rather than appending a new one.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "features/courses/models/quiz_question.h"
#include "features/courses/models/quiz_submission.h"

using json = nlohmann::ordered_json;

namespace {

json quizRecordJson() {
    // The id 4.9 reads as 4, which shows truncation rather than rounding.
    return {{"id", 4.9},         {"question", "Q"},        {"option_1", "a"}, {"option_2", ""},
            {"option_3", nullptr}, {"answer", "option_1"}};
}

TEST(QuizRecordsTest, AQuestionKeepsItsOptionsAsSentAndNeedsItsRequiredKeys) {
    const auto q = QuizQuestion::fromJson(quizRecordJson());
    EXPECT_EQ(q->id, 4);
    EXPECT_EQ(q->option1, QStringLiteral("a"));
    EXPECT_EQ(q->option2, QString());  // empty, still offered
    EXPECT_FALSE(q->option3.has_value());
    EXPECT_FALSE(q->option4.has_value());  // absent

    struct Bad {
        const char *key;
        json value;  // null: the key is removed
    } cases[] = {{"id", "4"}, {"question", nullptr}, {"question", 3}, {"answer", nullptr}, {"option_2", 2}};
    for (const Bad &c : cases) {
        SCOPED_TRACE(c.key);
        json j = quizRecordJson();
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        EXPECT_THROW(QuizQuestion::fromJson(j), JsonReadError);
    }
}

TEST(QuizRecordsTest, TheGradeNeedsAllThreeCounts) {
    const json good = {{"total_questions", 10.0}, {"correct_answers", 7}, {"incorrect_answers", 3}};
    // 10.0 is accepted as an integer count, and incorrect_answers is required even though the
    // expected result is built from only 10 and 7.
    EXPECT_EQ(SubmitAssignmentResponse::fromJson(good), (SubmitAssignmentResponse{10, 7}));
    for (const char *key : {"total_questions", "correct_answers", "incorrect_answers"}) {
        SCOPED_TRACE(key);
        json j = good;
        j.erase(key);
        EXPECT_THROW(SubmitAssignmentResponse::fromJson(j), JsonReadError);
    }
}

TEST(QuizRecordsTest, ChangingAnAnswerKeepsItsPlace) {
    const QuizAnswers answers =
        QuizAnswers().withAnswer(3, "option_1").withAnswer(1, "option_4").withAnswer(3, "option_2");
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.entries()[0], (QuizAnswers::Entry{3, "option_2"}));
    EXPECT_EQ(answers.entries()[1], (QuizAnswers::Entry{1, "option_4"}));
    EXPECT_EQ(answers.answerFor(1), QStringLiteral("option_4"));
    EXPECT_FALSE(answers.answerFor(2).has_value());
}

} // namespace
