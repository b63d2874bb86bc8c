/*
 * Keeps a quiz's answers as an ordered list of question and option pairs that each change copies,
 * turns them with the assignment id into a multipart form for submission, and reads the grade
 * back.
 */
#include "features/courses/models/quiz_submission.h"

#include "core/models/json_read.h"

QuizAnswers QuizAnswers::withAnswer(qint64 questionId, const QString &optionKey) const
{
    QuizAnswers next = *this;
    // A linear search; answering again replaces the option in place, so question 7 answered
    // "option_1" then "option_3" holds one entry, at its first position.
    for (Entry &entry : next.m_entries) {
        if (entry.first == questionId) {
            entry.second = optionKey;
            return next;
        }
    }
    next.m_entries.append({questionId, optionKey});
    return next;
}

std::optional<QString> QuizAnswers::answerFor(qint64 questionId) const
{
    for (const Entry &entry : m_entries)
        if (entry.first == questionId)
            return entry.second;
    return std::nullopt;
}

MultipartForm SubmitAssignmentParams::toFormData() const
{
    MultipartForm form;
    form.addField(QStringLiteral("assignment"), QString::number(assignmentId));
    qsizetype i = 0;
    for (const QuizAnswers::Entry &entry : answers.entries()) {
        // The index counts entries from 0 in list order, so the second entry's fields are
        // "answers[1][question_id]" and "answers[1][answer]".
        const QString prefix = QStringLiteral("answers[%1]").arg(i++);
        form.addField(prefix + QStringLiteral("[question_id]"), QString::number(entry.first));
        form.addField(prefix + QStringLiteral("[answer]"), entry.second);
    }
    return form;
}

SubmitAssignmentResponse SubmitAssignmentResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "submission");
    SubmitAssignmentResponse response;
    response.totalQuestions = jsonread::requiredInt(object, "total_questions");
    response.correctAnswers = jsonread::requiredInt(object, "correct_answers");
    (void)jsonread::requiredDouble(object, "incorrect_answers");
    return response;
}
