/*
 * Carries the ids and names of the chosen university and college.
 */
#pragma once

#include <QString>

// Argument of "/education_stages".
struct EducationStagesArgs {
    qint64 universityId = 0;
    QString universityName;
    qint64 collegeId = 0;
    QString collegeName;
};
