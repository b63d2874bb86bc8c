#pragma once

#include <QString>

// Argument of "/course_discussions".
struct CourseDiscussionsArgs {
    QString slug;
};
