/*
 * Loads one course's details, lesson tree and first reviews into a CourseDetailsState, and runs
 * the favourite and lecture-completion toggles against the courses repository. build() returns the
 * starting state and listens to the session; didBuild() then starts the three loads through
 * reload(). Each load raises its own counter before it awaits. When the answer arrives, it is
 * dropped if the member's lifetime has ended or a newer load of the same part has started.
 * Otherwise only its own field is copied into the state current at that moment. toggleFavorite
 * also raises the course counter, so its answer wins over a course load already under way.
 */
#include "features/courses/presentation/details/course_details_notifier.h"

#include "features/auth/presentation/session_notifier.h"
#include "features/courses/data/courses_repository.h"

// The family itself; courseDetailsNotifierProvider(slug) names the member for one course.
const state::NotifierProviderFamily<QString, CourseDetailsNotifier> courseDetailsNotifierProvider;

namespace {

using CourseValue = CourseDetailsState::CourseValue;
using SectionsValue = CourseDetailsState::SectionsValue;
using ReviewsValue = CourseDetailsState::ReviewsValue;
using CompletionValue = CourseDetailsState::CompletionValue;

// The repository is read at the moment of each call, never kept.

QCoro::Task<std::shared_ptr<const Course>> favouriteToggled(std::shared_ptr<CoursesRepository> repository,
                                                            ToggleFavoriteParams params)
{
    // Unwraps the response to its course, so the toggle gives the same task type as a course load
    // and can go through CourseValue::guard the same way.
    const ToggleFavoriteResponse response = co_await repository->toggleFavorite(std::move(params));
    co_return response.data;
}

// Builds a new tree: every section is copied with a fresh lecture list, the lecture with the id
// gets its completion negated, and the other lectures are shared as they are. An unknown id still
// gives new section objects, which counts as a change because records compare by identity.
QList<std::shared_ptr<const CourseSection>> withLectureFlipped(const QList<std::shared_ptr<const CourseSection>> &tree,
                                                               qint64 lectureId)
{
    QList<std::shared_ptr<const CourseSection>> flipped;
    flipped.reserve(tree.size());
    for (const auto &section : tree) {
        QList<std::shared_ptr<const CourseLecture>> lectures;
        lectures.reserve(section->lectures.size());
        for (const auto &lecture : section->lectures)
            lectures.append(lecture->id == lectureId ? lecture->copyWith(!lecture->isCompleted) : lecture);
        flipped.append(section->copyWith(std::move(lectures)));
    }
    return flipped;
}

// Empty when signed out, so a change from signed out to signed out compares equal and reloads
// nothing.
QString sessionToken(const std::optional<AuthData> &authData)
{
    return authData ? authData->token : QString();
}

} // namespace

CourseDetailsState CourseDetailsNotifier::build()
{
    // Keeps this member alive for keepAliveAfterLastListener (10 s) after its last listener
    // leaves.
    state::cacheFor(ref(), keepAliveAfterLastListener);
    // What a course offers depends on who asks: a change of account
    // reloads everything shown.
    ref().listen(sessionNotifierProvider, [this](const SessionState *previous, const SessionState &next) {
        // A first notification without a previous state, or any change of token (sign-in,
        // sign-out, switch of account), reloads all three parts; a session change with the same
        // token does not.
        if (previous == nullptr || sessionToken(previous->authData) != sessionToken(next.authData))
            reload();
    });
    return CourseDetailsState{};
}

void CourseDetailsNotifier::didBuild()
{
    reload();
}

void CourseDetailsNotifier::reload()
{
    // None is awaited; the three tasks run side by side and each writes only its own field.
    getCourseDetails();
    getCourseSections();
    getCourseReviews();
}

QCoro::Task<> CourseDetailsNotifier::getCourseDetails()
{
    const state::Lifetime alive = lifetime();
    // This call's number. For example, if load 1 is still waiting when load 2 starts,
    // m_courseLoads becomes 2, so load 1's answer fails the check below and is dropped.
    const quint64 load = ++m_courseLoads;
    QCoro::Task<std::shared_ptr<const Course>> call = ref().read(coursesRepositoryProvider)->getCourseDetails(m_slug);
    // The repository's result becomes a data value and its failure an error value, so no exception
    // leaves this coroutine.
    const CourseValue value = co_await CourseValue::guard(std::move(call));
    if (!alive || load != m_courseLoads)
        co_return;
    // Copies into the state as it is now, not as it was when the load began, so fields written
    // meanwhile survive.
    setState(state().copyWith(value));
}

QCoro::Task<> CourseDetailsNotifier::getCourseSections()
{
    const state::Lifetime alive = lifetime();
    const quint64 load = ++m_sectionsLoads;
    // Page 1 with sectionsPerPage (1000) items.
    GetCourseSectionsParams params{m_slug, 1, sectionsPerPage};
    QCoro::Task<QList<std::shared_ptr<const CourseSection>>> call =
        ref().read(coursesRepositoryProvider)->getCourseSections(std::move(params));
    const SectionsValue value = co_await SectionsValue::guard(std::move(call));
    if (!alive || load != m_sectionsLoads)
        co_return;
    setState(state().copyWith(std::nullopt, value));
}

QCoro::Task<> CourseDetailsNotifier::getCourseReviews()
{
    const state::Lifetime alive = lifetime();
    const quint64 load = ++m_reviewsLoads;
    // Page 1 with reviewsPerPage (2) items: only the first reviews.
    GetCourseReviewsParams params{m_slug, 1, reviewsPerPage};
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>> call =
        ref().read(coursesRepositoryProvider)->getCourseReviews(std::move(params));
    const ReviewsValue value = co_await ReviewsValue::guard(std::move(call));
    if (!alive || load != m_reviewsLoads)
        co_return;
    setState(state().copyWith(std::nullopt, std::nullopt, value));
}

QCoro::Task<> CourseDetailsNotifier::toggleLectureCompletion(qint64 lectureId)
{
    // Kept so a failure can put back the tree from before the flip.
    const SectionsValue before = state().sections;
    if (!before.isData())
        co_return;
    // The flip shows at once, before the server answers.
    setState(state().copyWith(std::nullopt, SectionsValue::data(withLectureFlipped(before.value(), lectureId))));

    const state::Lifetime alive = lifetime();
    ToggleLectureCompletionParams params{lectureId};
    QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>> call =
        ref().read(coursesRepositoryProvider)->toggleLectureCompletion(std::move(params));
    const CompletionValue outcome = co_await CompletionValue::guard(std::move(call));
    if (!alive)
        co_return;
    // On failure the old tree comes back and the error goes into toggleLectureCompletion; on
    // success the flipped tree stays and only the outcome is written.
    if (outcome.hasError())
        setState(state().copyWith(std::nullopt, before, std::nullopt, std::nullopt, outcome));
    else
        setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, outcome));
}

QCoro::Task<> CourseDetailsNotifier::toggleFavorite()
{
    const state::Lifetime alive = lifetime();
    // The course it answers with is newer than any load already under way.
    ++m_courseLoads;
    QCoro::Task<std::shared_ptr<const Course>> call =
        favouriteToggled(ref().read(coursesRepositoryProvider), ToggleFavoriteParams{m_slug});
    const CourseValue outcome = co_await CourseValue::guard(std::move(call));
    if (!alive)
        co_return;
    // The outcome goes into both course and toggleFavorite. On success the course shown becomes
    // the server's answer; on error the course field holds the error as well.
    setState(state().copyWith(outcome, std::nullopt, std::nullopt, outcome));
}

QCoro::Task<> CourseDetailsNotifier::makeFavoriteAfterSignIn()
{
    const state::Lifetime alive = lifetime();
    // Awaits a fresh course load for the account now signed in, so the check below reads that
    // account's mark.
    co_await getCourseDetails();
    if (!alive)
        co_return;
    const std::shared_ptr<const Course> *course = state().course.valueOrNull();
    // Stops when the load failed, gave no course, or the course is already a favourite, so this
    // path never removes a mark.
    if (!state().course.isData() || course == nullptr || !*course || (*course)->isFavorite)
        co_return;
    co_await toggleFavorite();
}
