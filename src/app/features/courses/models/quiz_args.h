#pragma once

#include <optional>

#include <QDateTime>

// Argument of "/quiz".
struct QuizArgs {
    qint64 assignmentId = 0;
    qint64 duration = 0; // minutes; 0 when the assignment has none
    std::optional<QDateTime> startDate;
};
