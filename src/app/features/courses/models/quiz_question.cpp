/*
 * Reads one quiz question from JSON, each option separately so null ones stay absent, and builds
 * its page query through the shared perPageQuery.
 */
#include "features/courses/models/quiz_question.h"

#include "core/models/json_read.h"
#include "features/courses/models/courses_params.h"

std::shared_ptr<const QuizQuestion> QuizQuestion::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "question");
    auto question = std::make_shared<QuizQuestion>();
    question->id = jsonread::requiredInt(object, "id");
    question->question = jsonread::requiredShownText(object, "question", jsonread::kParagraphLimit);
    // The question and its options share the paragraph length limit.
    question->option1 = jsonread::optionalShownText(object, "option_1", jsonread::kParagraphLimit);
    question->option2 = jsonread::optionalShownText(object, "option_2", jsonread::kParagraphLimit);
    question->option3 = jsonread::optionalShownText(object, "option_3", jsonread::kParagraphLimit);
    question->option4 = jsonread::optionalShownText(object, "option_4", jsonread::kParagraphLimit);
    (void)jsonread::requiredString(object, "answer");
    return question;
}

QueryParameters GetAssignmentQuestionsParams::toQuery() const
{
    return perPageQuery(page, perPage);
}
