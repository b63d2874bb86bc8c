#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/api/pagination/pagination_notifier.h"
#include "core/models/message.h"
#include "features/courses/models/course_discussion.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The questions of one course's board, ten a page.
class CourseDiscussionsNotifier final : public PaginationNotifier<std::shared_ptr<const CourseDiscussion>> {
public:
    static constexpr qint64 perPage = 10;

    explicit CourseDiscussionsNotifier(QString slug) : m_slug(std::move(slug)) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    QString m_slug;
};

extern const state::NotifierProviderFamily<QString, CourseDiscussionsNotifier> courseDiscussionsNotifierProvider;

// The replies to one question, ten a page.
class CourseDiscussionRepliesNotifier final : public PaginationNotifier<std::shared_ptr<const CourseDiscussion>> {
public:
    static constexpr qint64 perPage = 10;

    explicit CourseDiscussionRepliesNotifier(qint64 discussionId) : m_discussionId(discussionId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_discussionId;
};

extern const state::NotifierProviderFamily<qint64, CourseDiscussionRepliesNotifier>
    courseDiscussionRepliesNotifierProvider;

// Posts a question, or a reply when given the question's id: data without a
// value until the first post, then loading and the answer or the failure.
// After a success it refreshes the one list the post belongs to, if open.
class AddCourseDiscussionNotifier final : public state::Notifier<state::AsyncValue<std::optional<Message>>> {
public:
    using Value = state::AsyncValue<std::optional<Message>>;

    Value build() override { return Value::data(std::nullopt); }
    QCoro::Task<> submitDiscussion(QString content, QString slug, std::optional<qint64> discussionId = std::nullopt);
};

extern const state::NotifierProvider<AddCourseDiscussionNotifier> addCourseDiscussionNotifierProvider;
