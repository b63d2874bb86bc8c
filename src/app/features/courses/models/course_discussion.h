#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// The author of a question or a reply.
struct CourseDiscussionUser {
    QString name;
    std::optional<QString> image;  // address of the avatar

    // "id", "email" and "name" are required ("id" and "email" are not kept).
    static CourseDiscussionUser fromJson(const nlohmann::ordered_json &json);
};

// A question of a course's board, or a reply to one: the same record.
struct CourseDiscussion {
    qint64 id = 0;
    QString content;
    CourseDiscussionUser user;
    QDateTime createdAt;
    QList<std::shared_ptr<const CourseDiscussion>> replies;  // none when null or absent

    // "is_question" is required but not kept; replies are read by the same
    // rules, so a bad reply fails its question. Throws JsonReadError.
    static std::shared_ptr<const CourseDiscussion> fromJson(const nlohmann::ordered_json &json);
};

// One page of a course's questions; the slug goes into the path only.
struct GetCourseDiscussionsParams {
    QString slug;
    qint64 page = 1;
    qint64 perPage = 10;

    QueryParameters toQuery() const;  // {"page", "per_page"}
    bool operator==(const GetCourseDiscussionsParams &) const = default;
};

// One page of a question's replies; the id goes into the path only.
struct GetCourseDiscussionRepliesParams {
    qint64 discussionId = 0;
    qint64 page = 1;
    qint64 perPage = 10;

    QueryParameters toQuery() const;  // {"page", "per_page"}
    bool operator==(const GetCourseDiscussionRepliesParams &) const = default;
};

// A new question, or a reply when `discussionId` is set.
struct AddCourseDiscussionParams {
    QString slug;  // goes into the path
    QString content;
    std::optional<qint64> discussionId;

    nlohmann::ordered_json toJson() const;  // {"content"} and, for a reply, "discussion_id"
    bool operator==(const AddCourseDiscussionParams &) const = default;
};
