#include "features/courses/models/quiz_question.h"

#include "core/models/json_read.h"
#include "features/courses/models/courses_params.h"

std::shared_ptr<const QuizQuestion> QuizQuestion::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "question");
    auto question = std::make_shared<QuizQuestion>();
    question->id = jsonread::requiredInt(object, "id");
    question->question = jsonread::requiredString(object, "question");
    question->option1 = jsonread::optionalString(object, "option_1");
    question->option2 = jsonread::optionalString(object, "option_2");
    question->option3 = jsonread::optionalString(object, "option_3");
    question->option4 = jsonread::optionalString(object, "option_4");
    (void)jsonread::requiredString(object, "answer");
    return question;
}

QueryParameters GetAssignmentQuestionsParams::toQuery() const
{
    return perPageQuery(page, perPage);
}
