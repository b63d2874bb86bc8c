#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// One single-choice question of a quiz. Options left null by the server are
// not offered; an empty one still is.
struct QuizQuestion {
    qint64 id = 0;
    QString question;
    std::optional<QString> option1;
    std::optional<QString> option2;
    std::optional<QString> option3;
    std::optional<QString> option4;

    // "id", "question" and "answer" are required ("answer" is not kept);
    // throws JsonReadError.
    static std::shared_ptr<const QuizQuestion> fromJson(const nlohmann::ordered_json &json);
};

// One page of a quiz's questions; the assignment id goes into the path only.
struct GetAssignmentQuestionsParams {
    qint64 assignmentId = 0;
    qint64 page = 1;
    qint64 perPage = 10;

    QueryParameters toQuery() const;  // {"page", "per_page"}
    bool operator==(const GetAssignmentQuestionsParams &) const = default;
};
