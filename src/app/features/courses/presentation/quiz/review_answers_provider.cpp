/*
 * Fetches one assignment's graded answers from the courses repository that the ref watches, and
 * exposes the fetch as a future provider family keyed by assignment id.
 */
#include "features/courses/presentation/quiz/review_answers_provider.h"

#include "features/courses/data/courses_repository.h"

namespace {

QCoro::Task<ReviewAssignmentResponse> reviewAnswers(state::Ref ref, qint64 assignmentId)
{
    std::shared_ptr<CoursesRepository> repository = ref.watch(coursesRepositoryProvider);
    ReviewAssignmentResponse response = co_await repository->getAssignmentAnswers(assignmentId);
    co_return response;
}

} // namespace

const state::FutureProviderFamily<qint64, ReviewAssignmentResponse> reviewAnswersProvider(&reviewAnswers);
