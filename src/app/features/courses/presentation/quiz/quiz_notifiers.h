#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/quiz_question.h"
#include "features/courses/models/quiz_submission.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The questions of one quiz, ten a page.
class QuizQuestionsNotifier final : public PaginationNotifier<std::shared_ptr<const QuizQuestion>> {
public:
    static constexpr qint64 perPage = 10;

    explicit QuizQuestionsNotifier(qint64 assignmentId) : m_assignmentId(assignmentId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_assignmentId;
};

extern const state::NotifierProviderFamily<qint64, QuizQuestionsNotifier> quizQuestionsNotifierProvider;

// Submits one quiz's answers: data without a value until the first run,
// then loading and the grade or the failure. It may run again after either.
class SubmitAssignmentNotifier final
    : public state::Notifier<state::AsyncValue<std::optional<SubmitAssignmentResponse>>> {
public:
    using Value = state::AsyncValue<std::optional<SubmitAssignmentResponse>>;

    explicit SubmitAssignmentNotifier(qint64 assignmentId) : m_assignmentId(assignmentId) {}

    Value build() override { return Value::data(std::nullopt); }
    QCoro::Task<> submitAssignment(QuizAnswers answers);

private:
    qint64 m_assignmentId;
};

extern const state::NotifierProviderFamily<qint64, SubmitAssignmentNotifier> submitAssignmentNotifierProvider;
