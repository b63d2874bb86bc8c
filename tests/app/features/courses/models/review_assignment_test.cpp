/*
 * Tests ReviewAssignmentResponse::fromJson on a result block and an answers list built by
 * answerJson and reviewJson. A valid body reads its counts truncated and each answer's options as
 * sent, and a null selected option reads as absent. An empty answers list is accepted. The second
 * test removes or mistypes one value in each case and expects the whole read to throw
 * JsonReadError.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/models/json_read.h"
#include "features/courses/models/review_assignment.h"

using json = nlohmann::ordered_json;

namespace {

json answerJson() {
    return {{"question", "Q1"}, {"correct_option", "Queue"}, {"selected_option", nullptr}, {"is_correct", false},
            {"created_at", "2026-12-01T10:00:00Z"}};
}

json reviewJson() {
    // total_questions is 10.9, so the read can show that it truncates the count to 10.
    return {{"result", {{"assignment", "Quiz"}, {"total_questions", 10.9}, {"correct_answers", 7}, {"incorrect_answers", 3}}},
            {"answers", json::array({answerJson()})}};
}

TEST(ReviewAssignmentTest, KeepsTheOptionsAsSentAndTruncatesTheCounts) {
    const ReviewAssignmentResponse review = ReviewAssignmentResponse::fromJson(reviewJson());
    // The expected result is built from a total of 10 and 7 correct; the assignment text and the
    // incorrect count are required by the reader but not given here.
    EXPECT_EQ(review.result, (ReviewResult{10, 7}));
    ASSERT_EQ(review.answers.size(), 1);
    EXPECT_EQ(review.answers[0].question, QStringLiteral("Q1"));
    EXPECT_EQ(review.answers[0].correctOption, QStringLiteral("Queue"));
    EXPECT_FALSE(review.answers[0].selectedOption.has_value());
    EXPECT_FALSE(review.answers[0].isCorrect);

    json empty = reviewJson();
    empty["answers"] = json::array();
    EXPECT_TRUE(ReviewAssignmentResponse::fromJson(empty).answers.isEmpty());
}

TEST(ReviewAssignmentTest, AMissingOrMistypedRequiredValueFailsTheWhole) {
    struct Case {
        const char *name;
        std::function<void(json &)> change;
    } cases[] = {
        {"no question", [](json &j) { j["answers"][0].erase("question"); }},
        {"question not a text", [](json &j) { j["answers"][0]["question"] = 4; }},
        {"no is_correct", [](json &j) { j["answers"][0].erase("is_correct"); }},
        {"is_correct not a flag", [](json &j) { j["answers"][0]["is_correct"] = "yes"; }},
        {"no created_at", [](json &j) { j["answers"][0].erase("created_at"); }},
        {"selected option a number", [](json &j) { j["answers"][0]["selected_option"] = 2; }},
        {"no result", [](json &j) { j.erase("result"); }},
        {"result without assignment", [](json &j) { j["result"].erase("assignment"); }},
        {"result without total", [](json &j) { j["result"].erase("total_questions"); }},
        {"result without correct", [](json &j) { j["result"].erase("correct_answers"); }},
        {"result without incorrect", [](json &j) { j["result"].erase("incorrect_answers"); }},
        {"answers not a list", [](json &j) { j["answers"] = json::object(); }},
        {"no answers", [](json &j) { j.erase("answers"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        json j = reviewJson();
        c.change(j);
        EXPECT_THROW(ReviewAssignmentResponse::fromJson(j), JsonReadError);
    }
}

} // namespace
