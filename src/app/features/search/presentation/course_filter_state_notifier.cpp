/*
 * Holds the search filter in force and changes it only through copyWith. Each update therefore
 * touches just the fields it names and leaves the others as they were.
 */
#include "features/search/presentation/course_filter_state_notifier.h"

// With KeepAlive, the filter is not disposed while nothing watches it.
const state::NotifierProvider<CourseFilterStateNotifier> courseFilterStateNotifierProvider(state::Disposal::KeepAlive);

namespace {
std::optional<bool> trueOrAbsent(bool on)
{
    return on ? std::optional<bool>(true) : std::nullopt;
}
} // namespace

void CourseFilterStateNotifier::updateCategory(std::optional<qint64> id)
{
    // Category 7 sets 7 and clears the subcategory; nullopt clears both the category and the
    // subcategory.
    setState(state().copyWith({.categoryId = id, .clearCategoryId = !id, .clearSubcategoryId = true}));
}

void CourseFilterStateNotifier::updateSubcategory(std::optional<qint64> id)
{
    setState(state().copyWith({.subcategoryId = id, .clearSubcategoryId = !id}));
}

void CourseFilterStateNotifier::updateIsTrending(bool on)
{
    setState(state().copyWith({.isTrending = trueOrAbsent(on), .clearIsTrending = !on}));
}

void CourseFilterStateNotifier::updateIsPopular(bool on)
{
    setState(state().copyWith({.isPopular = trueOrAbsent(on), .clearIsPopular = !on}));
}

void CourseFilterStateNotifier::reset()
{
    setState(CourseFilterState{});
}
