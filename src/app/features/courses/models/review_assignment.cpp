/*
 * Reads the review of a handed-in quiz: the response reader passes "result" to ReviewResult and
 * each element of "answers" to ReviewAnswer, in order.
 */
#include "features/courses/models/review_assignment.h"

#include "core/models/json_read.h"

ReviewResult ReviewResult::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "result");
    (void)requiredString(o, "assignment");
    ReviewResult result;
    result.totalQuestions = requiredInt(o, "total_questions");
    result.correctAnswers = requiredInt(o, "correct_answers");
    (void)requiredDouble(o, "incorrect_answers");
    return result;
}

ReviewAnswer ReviewAnswer::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "answer");
    ReviewAnswer answer;
    // The question and both options share the paragraph length limit.
    answer.question = requiredShownText(o, "question", jsonread::kParagraphLimit);
    answer.correctOption = optionalShownText(o, "correct_option", jsonread::kParagraphLimit);
    answer.selectedOption = optionalShownText(o, "selected_option", jsonread::kParagraphLimit);
    answer.isCorrect = requiredBool(o, "is_correct");
    (void)requiredString(o, "created_at");
    return answer;
}

ReviewAssignmentResponse ReviewAssignmentResponse::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "review");
    ReviewAssignmentResponse response;
    response.result = ReviewResult::fromJson(required(o, "result"));
    response.answers = requiredList(o, "answers", &ReviewAnswer::fromJson);
    return response;
}
