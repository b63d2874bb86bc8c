#pragma once

#include <optional>

#include <QtGlobal>

// The search filter: a category, a subcategory of it and the two course
// types. The type flags are only ever true or absent, never false, so an
// unset type is never sent.
struct CourseFilterState {
    std::optional<qint64> categoryId;
    std::optional<qint64> subcategoryId;
    std::optional<bool> isTrending;
    std::optional<bool> isPopular;

    // For each field: its clear flag removes it; else a value given
    // replaces it; else it stays. An absent value never removes one.
    struct Changes {
        std::optional<qint64> categoryId{};
        std::optional<qint64> subcategoryId{};
        std::optional<bool> isTrending{};
        std::optional<bool> isPopular{};
        bool clearCategoryId = false;
        bool clearSubcategoryId = false;
        bool clearIsTrending = false;
        bool clearIsPopular = false;
    };
    CourseFilterState copyWith(const Changes &changes) const;

    bool operator==(const CourseFilterState &) const = default;
};
