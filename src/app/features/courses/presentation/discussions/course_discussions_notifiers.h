#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/models/message.h"
#include "features/courses/models/course_discussion.h"
#include "features/courses/presentation/widgets/keyed_page_notifier.h"
#include "features/courses/presentation/widgets/post_notifier.h"
#include "state/providers.h"

// The questions of one course's board, ten a page.
class CourseDiscussionsNotifier final
    : public KeyedPageNotifier<std::shared_ptr<const CourseDiscussion>, QString, GetCourseDiscussionsParams,
                               &CoursesRepository::getCourseDiscussions> {
public:
    using KeyedPageNotifier::KeyedPageNotifier;
};

extern const state::NotifierProviderFamily<QString, CourseDiscussionsNotifier> courseDiscussionsNotifierProvider;

// The replies to one question, ten a page.
class CourseDiscussionRepliesNotifier final
    : public KeyedPageNotifier<std::shared_ptr<const CourseDiscussion>, qint64, GetCourseDiscussionRepliesParams,
                               &CoursesRepository::getCourseDiscussionReplies> {
public:
    using KeyedPageNotifier::KeyedPageNotifier;
};

extern const state::NotifierProviderFamily<qint64, CourseDiscussionRepliesNotifier>
    courseDiscussionRepliesNotifierProvider;

// Posts a question, or a reply when given the question's id: data without a
// value until the first post, then loading and the answer or the failure.
// After a success it refreshes the one list the post belongs to, if open.
class AddCourseDiscussionNotifier final : public PostNotifier<Message> {
public:
    QCoro::Task<> submitDiscussion(QString content, QString slug, std::optional<qint64> discussionId = std::nullopt);
};

extern const state::NotifierProvider<AddCourseDiscussionNotifier> addCourseDiscussionNotifierProvider;
