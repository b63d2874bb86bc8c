#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The score of a handed-in quiz, as the answer review gives it.
struct ReviewResult {
    qint64 totalQuestions = 0;
    qint64 correctAnswers = 0;

    // "assignment" and "incorrect_answers" are required but not kept; counts
    // are truncated. Throws JsonReadError.
    static ReviewResult fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ReviewResult &) const = default;
};

// One graded answer. The options are the texts the server sends, shown as
// they are.
struct ReviewAnswer {
    QString question;
    std::optional<QString> correctOption;
    std::optional<QString> selectedOption;  // none: not answered
    bool isCorrect = false;

    // "question", "is_correct" and "created_at" are required ("created_at"
    // is not kept). Throws JsonReadError.
    static ReviewAnswer fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ReviewAnswer &) const = default;
};

// The graded answers of the learner's submission, read from the answer's
// "data".
struct ReviewAssignmentResponse {
    ReviewResult result;
    QList<ReviewAnswer> answers;  // in the order received

    static ReviewAssignmentResponse fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ReviewAssignmentResponse &) const = default;
};
