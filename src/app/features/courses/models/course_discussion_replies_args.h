#pragma once

#include <memory>

#include <QString>

#include "features/courses/models/course_discussion.h"

// Argument of "/course_discussion_replies": the question is shown at the top
// as it was in the list.
struct CourseDiscussionRepliesArgs {
    qint64 discussionId = 0;
    QString slug;
    std::shared_ptr<const CourseDiscussion> discussion;
};
