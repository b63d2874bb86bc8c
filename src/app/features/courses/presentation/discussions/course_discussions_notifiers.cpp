/*
 * Defines the providers the discussion screens share, and the one post that writes a question or a
 * reply. The post hands the text to the repository through the shared post helper and, only when
 * that succeeds, refreshes the one list the post belongs to.
 */
#include "features/courses/presentation/discussions/course_discussions_notifiers.h"

const state::NotifierProviderFamily<QString, CourseDiscussionsNotifier> courseDiscussionsNotifierProvider;
const state::NotifierProviderFamily<qint64, CourseDiscussionRepliesNotifier> courseDiscussionRepliesNotifierProvider;
const state::NotifierProvider<AddCourseDiscussionNotifier> addCourseDiscussionNotifierProvider;

QCoro::Task<> AddCourseDiscussionNotifier::submitDiscussion(QString content, QString slug,
                                                            std::optional<qint64> discussionId)
{
    AddCourseDiscussionParams params{slug, std::move(content), discussionId};
    std::shared_ptr<CoursesRepository> repository = ref().read(coursesRepositoryProvider);
    QCoro::Task<Message> call = repository->addCourseDiscussion(std::move(params));
    // A false result from post ends the task here, so a failed post leaves both lists as they are.
    QCoro::Task<bool> posting = post(std::move(repository), std::move(call));
    if (!co_await std::move(posting))
        co_return;
    // An id means the post was a reply; for example, id 42 refreshes
    // courseDiscussionRepliesNotifierProvider(42), and the board of the slug is left alone.
    if (discussionId)
        refreshIfShown(courseDiscussionRepliesNotifierProvider(*discussionId));
    else
        refreshIfShown(courseDiscussionsNotifierProvider(slug));
}
