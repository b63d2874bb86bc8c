/*
 * Reads questions, their replies and their authors from JSON, and builds the query and body of the
 * discussion requests.
 */
#include "features/courses/models/course_discussion.h"

#include "core/models/json_read.h"
#include "features/courses/models/courses_params.h"

CourseDiscussionUser CourseDiscussionUser::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "user");
    (void)jsonread::requiredInt(object, "id");
    (void)jsonread::requiredString(object, "email");
    CourseDiscussionUser user;
    user.name = jsonread::requiredShownText(object, "name");
    user.image = jsonread::optionalString(object, "image");
    return user;
}

std::shared_ptr<const CourseDiscussion> CourseDiscussion::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "discussion");
    auto discussion = std::make_shared<CourseDiscussion>();
    // The id is kept so replies can be requested by the path's discussion id.
    discussion->id = jsonread::requiredInt(object, "id");
    (void)jsonread::requiredBool(object, "is_question");
    discussion->content = jsonread::requiredShownText(object, "content", jsonread::kParagraphLimit);
    discussion->user = CourseDiscussionUser::fromJson(jsonread::required(object, "user"));
    discussion->createdAt = jsonread::requiredDateTime(object, "created_at");
    // Replies are parsed recursively with this same function, so a bad nested reply throws for its
    // parent too.
    discussion->replies = jsonread::optionalList(object, "replies", &CourseDiscussion::fromJson)
                              .value_or(QList<std::shared_ptr<const CourseDiscussion>>());
    return discussion;
}

QueryParameters GetCourseDiscussionsParams::toQuery() const
{
    // Only the page and the page size go into the query; the slug stays in the path.
    return perPageQuery(page, perPage);
}

QueryParameters GetCourseDiscussionRepliesParams::toQuery() const
{
    return perPageQuery(page, perPage);
}

nlohmann::ordered_json AddCourseDiscussionParams::toJson() const
{
    nlohmann::ordered_json body = {{"content", content.toStdString()}};
    // Without an id the body is only {"content": ...}, which makes it a new question rather than a
    // reply.
    if (discussionId)
        body["discussion_id"] = *discussionId;
    return body;
}
