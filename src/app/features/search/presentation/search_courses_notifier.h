#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/course.h"
#include "state/state.h"

// The Search tab's list: "/api/v1/courses" by the search text and the filter
// in force when each page is asked for.
class SearchCoursesNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
public:
    // Page 1 again under the filter now in force, keeping the text. A page
    // asked for before and answered after is dropped by the list's
    // generation counter, so only this one shows.
    QCoro::Task<> applyFilters() { return search(state().search); }

protected:
    QCoro::Task<Page> load(int page) override;
};

// Auto-disposed; the main screen keeps the tab, and so the list, alive.
extern const state::NotifierProvider<SearchCoursesNotifier> searchCoursesNotifierProvider;
