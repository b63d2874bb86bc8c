#pragma once

#include <QString>

// Argument of "/course_discussion_replies". The question itself joins it with
// the discussion records.
struct CourseDiscussionRepliesArgs {
    qint64 discussionId = 0;
    QString slug;
};
