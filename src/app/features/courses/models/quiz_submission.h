#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// The learner's choices: question id to option key ("option_1".."option_4"),
// in the order each question was first answered. Choosing again changes the
// entry in place.
class QuizAnswers {
public:
    using Entry = std::pair<qint64, QString>;

    QuizAnswers withAnswer(qint64 questionId, const QString &optionKey) const;
    std::optional<QString> answerFor(qint64 questionId) const;

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool operator==(const QuizAnswers &) const = default;

private:
    QList<Entry> m_entries;
};

struct SubmitAssignmentParams {
    qint64 assignmentId = 0;
    QuizAnswers answers;

    // "assignment", then "answers[i][question_id]" and "answers[i][answer]"
    // for each answer in order, i from 0.
    MultipartForm toFormData() const;
    bool operator==(const SubmitAssignmentParams &) const = default;
};

// The grade of a submission, read from the answer's "data".
struct SubmitAssignmentResponse {
    qint64 totalQuestions = 0;
    qint64 correctAnswers = 0;

    // The three counts are required ("incorrect_answers" is not kept);
    // throws JsonReadError.
    static SubmitAssignmentResponse fromJson(const nlohmann::ordered_json &json);
    bool operator==(const SubmitAssignmentResponse &) const = default;
};
