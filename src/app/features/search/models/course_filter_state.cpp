/*
 * Builds a changed copy of the filter, deciding each of its four fields on its own from the given
 * Changes.
 */
#include "features/search/models/course_filter_state.h"

namespace {

// A clear flag wins over a given value: given 5 with clear set yields nullopt.
template <class T> std::optional<T> changed(const std::optional<T> &old, const std::optional<T> &given, bool clear)
{
    if (clear)
        return std::nullopt;
    return given ? given : old;
}

} // namespace

CourseFilterState CourseFilterState::copyWith(const Changes &c) const
{
    return {changed(categoryId, c.categoryId, c.clearCategoryId),
            changed(subcategoryId, c.subcategoryId, c.clearSubcategoryId),
            changed(isTrending, c.isTrending, c.clearIsTrending), changed(isPopular, c.isPopular, c.clearIsPopular)};
}
