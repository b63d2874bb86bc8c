/*
 * Defines the quiz provider families, keyed by assignment id, and the work behind them. One
 * fetches a page of questions from the courses repository. The other submits answers, setting the
 * notifier to loading and then to the graded response or the error.
 */
#include "features/courses/presentation/quiz/quiz_notifiers.h"

#include "features/courses/data/courses_repository.h"

const state::NotifierProviderFamily<qint64, QuizQuestionsNotifier> quizQuestionsNotifierProvider;
const state::NotifierProviderFamily<qint64, SubmitAssignmentNotifier> submitAssignmentNotifierProvider;

namespace {

QCoro::Task<std::optional<SubmitAssignmentResponse>> gradedSubmission(std::shared_ptr<CoursesRepository> repository,
                                                            SubmitAssignmentParams params)
{
    // Wrapped in an optional to fit the notifier's value, whose empty state stands for nothing
    // submitted yet.
    SubmitAssignmentResponse response = co_await repository->submitAssignment(std::move(params));
    co_return std::optional<SubmitAssignmentResponse>(response);
}

} // namespace

QCoro::Task<QuizQuestionsNotifier::Page> QuizQuestionsNotifier::load(int page)
{
    GetAssignmentQuestionsParams params{m_assignmentId, page, perPage};
    return ref().read(coursesRepositoryProvider)->getAssignmentQuestions(std::move(params));
}

QCoro::Task<> SubmitAssignmentNotifier::submitAssignment(QuizAnswers answers)
{
    // Taken before the await: if the notifier is disposed while the request runs, the outcome is
    // dropped instead of being set on it.
    const state::Lifetime alive = lifetime();
    setState(Value::loading());
    SubmitAssignmentParams params{m_assignmentId, std::move(answers)};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    auto call = gradedSubmission(ref().read(coursesRepositoryProvider), std::move(params));
    const Value outcome = co_await Value::guard(std::move(call));
    if (!alive)
        co_return;
    setState(outcome);
}
