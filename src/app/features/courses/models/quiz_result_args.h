#pragma once

#include <QtGlobal>

// Argument of "/quiz_result". The submitted answer's response joins it with
// the quiz screens.
struct QuizResultArgs {
    qint64 assignmentId = 0;
};
