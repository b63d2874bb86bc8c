/*
 * Defines the providers of the discussion board and the work of its notifiers. Each list notifier
 * loads one page from the courses repository by its key, ten per page. AddCourseDiscussionNotifier
 * posts through the same repository and then refreshes the one matching list.
 */
#include "features/courses/presentation/course_discussions_notifiers.h"

#include "features/courses/data/courses_repository.h"
#include "state/container.h"

const state::NotifierProviderFamily<QString, CourseDiscussionsNotifier> courseDiscussionsNotifierProvider;
const state::NotifierProviderFamily<qint64, CourseDiscussionRepliesNotifier> courseDiscussionRepliesNotifierProvider;
const state::NotifierProvider<AddCourseDiscussionNotifier> addCourseDiscussionNotifierProvider;

namespace {

// Wraps the posted message in the optional that the notifier's value holds.
QCoro::Task<std::optional<Message>> postedDiscussion(std::shared_ptr<CoursesRepository> repository,
                                                     AddCourseDiscussionParams params)
{
    Message message = co_await repository->addCourseDiscussion(std::move(params));
    co_return std::optional<Message>(message);
}

} // namespace

QCoro::Task<CourseDiscussionsNotifier::Page> CourseDiscussionsNotifier::load(int page)
{
    GetCourseDiscussionsParams params{m_slug, page, perPage};
    return ref().read(coursesRepositoryProvider)->getCourseDiscussions(std::move(params));
}

QCoro::Task<CourseDiscussionRepliesNotifier::Page> CourseDiscussionRepliesNotifier::load(int page)
{
    GetCourseDiscussionRepliesParams params{m_discussionId, page, perPage};
    return ref().read(coursesRepositoryProvider)->getCourseDiscussionReplies(std::move(params));
}

QCoro::Task<> AddCourseDiscussionNotifier::submitDiscussion(QString content, QString slug,
                                                            std::optional<qint64> discussionId)
{
    // Taken before the await; if the notifier is disposed meanwhile, the outcome is dropped
    // without touching its state.
    const state::Lifetime alive = lifetime();
    setState(Value::loading());
    AddCourseDiscussionParams params{slug, std::move(content), discussionId};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    auto call = postedDiscussion(ref().read(coursesRepositoryProvider), std::move(params));
    const Value outcome = co_await Value::guard(std::move(call));
    if (!alive)
        co_return;
    setState(outcome);
    // A failed post leaves both lists as they were.
    if (!outcome.isData())
        co_return;
    // A list nobody shows is not created just to be reloaded.
    state::Container &container = ref().container();
    // A discussion id marks a reply and picks the replies list of that question; without one, the
    // course's question list is picked by slug.
    if (discussionId) {
        if (container.exists(courseDiscussionRepliesNotifierProvider(*discussionId)))
            container.notifier(courseDiscussionRepliesNotifierProvider(*discussionId)).refresh();
    } else if (container.exists(courseDiscussionsNotifierProvider(slug))) {
        container.notifier(courseDiscussionsNotifierProvider(slug)).refresh();
    }
}
