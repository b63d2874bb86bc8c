#pragma once

#include <optional>

#include "features/search/models/course_filter_state.h"
#include "state/state.h"

// The filter in force; it starts empty and lives for the whole run, so it
// survives the sheet, the search tab and a new search text.
class CourseFilterStateNotifier final : public state::Notifier<CourseFilterState> {
public:
    CourseFilterState build() override { return {}; }

    // A new category, or none, always drops the subcategory.
    void updateCategory(std::optional<qint64> id);
    void updateSubcategory(std::optional<qint64> id);
    // Off makes the type absent, never false.
    void updateIsTrending(bool on);
    void updateIsPopular(bool on);
    void reset();
};

extern const state::NotifierProvider<CourseFilterStateNotifier> courseFilterStateNotifierProvider;
