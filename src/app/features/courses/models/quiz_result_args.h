/*
 * Carries a submission's grade and the assignment it belongs to.
 */
#pragma once

#include <QtGlobal>

#include "features/courses/models/quiz_submission.h"

// Argument of "/quiz_result".
struct QuizResultArgs {
    SubmitAssignmentResponse response;
    qint64 assignmentId = 0;
};
