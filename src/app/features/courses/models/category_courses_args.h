#pragma once

#include <optional>

#include <QList>
#include <QString>

// Argument of "/category_courses": a title and one way of choosing courses.
struct CategoryCoursesArgs {
    QString title;
    std::optional<QList<qint64>> universities;
    std::optional<qint64> layoutId; // a home section
    std::optional<qint64> categoryId;
    std::optional<QList<qint64>> colleges;
    std::optional<QList<qint64>> educationStages;
};
