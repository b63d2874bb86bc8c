/*
 * Checks CourseFilterState's copyWith merge rules, on a table of changes applied to one full
 * state, and the notifier's update methods, read through a plain state::Container. The expected
 * values show the positional order as category id, subcategory id, trending, popular.
 */
#include <gtest/gtest.h>

#include "features/search/models/course_filter_state.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "state/container.h"

namespace {

using Changes = CourseFilterState::Changes;

TEST(CourseFilterState, CopyWithClearsReplacesOrKeepsEachField)
{
    // Every field set, so each row shows whether it is kept, replaced or cleared.
    const CourseFilterState full{3, 8, true, true};
    struct Row {
        const char *name;
        Changes changes;
        CourseFilterState expected;
    };
    const Row rows[] = {
        {"nothing given keeps all", {}, full},
        {"a value replaces", {.categoryId = 4, .subcategoryId = 9}, {4, 9, true, true}},
        {"an absent value does not clear", {.categoryId = std::nullopt}, full},
        {"a clear flag removes", {.clearCategoryId = true, .clearIsPopular = true}, {std::nullopt, 8, true, std::nullopt}},
        {"the clear flag wins over a value", {.subcategoryId = 9, .clearSubcategoryId = true},
         {3, std::nullopt, true, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(full.copyWith(row.changes), row.expected);
    }
}

TEST(CourseFilterStateNotifier, ANewCategoryDropsTheSubcategoryAndTypesAreTrueOrAbsent)
{
    state::Container container;
    CourseFilterStateNotifier &filter = container.notifier(courseFilterStateNotifierProvider);
    filter.updateCategory(3);
    filter.updateSubcategory(8);
    EXPECT_EQ(container.read(courseFilterStateNotifierProvider), (CourseFilterState{3, 8, {}, {}}));
    // A new category drops the subcategory chosen under the old one: {3, 8} becomes {4, none}.
    filter.updateCategory(4);
    EXPECT_EQ(container.read(courseFilterStateNotifierProvider), (CourseFilterState{4, {}, {}, {}}));

    filter.updateIsTrending(true);
    filter.updateIsPopular(true);
    // Turning Trending off stores no value rather than false, while Popular stays true.
    filter.updateIsTrending(false);
    const CourseFilterState now = container.read(courseFilterStateNotifierProvider);
    EXPECT_FALSE(now.isTrending.has_value());
    EXPECT_EQ(now.isPopular, std::optional<bool>(true));

    filter.updateCategory(std::nullopt);
    // After the category is cleared, reset brings back the default state.
    filter.reset();
    EXPECT_EQ(container.read(courseFilterStateNotifierProvider), CourseFilterState{});
}

} // namespace
