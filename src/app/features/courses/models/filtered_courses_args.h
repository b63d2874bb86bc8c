#pragma once

#include <optional>

#include <QList>

// The key of a filtered course list. Two keys are equal when each pair of
// lists is: both absent, or both present with equal elements in the same
// order; an absent list never equals a present one, even an empty one.
struct FilteredCoursesArgs {
    std::optional<QList<qint64>> universities;
    std::optional<QList<qint64>> colleges;
    std::optional<QList<qint64>> educationStages;

    bool operator==(const FilteredCoursesArgs &) const = default;
};
