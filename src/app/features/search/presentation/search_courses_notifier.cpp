#include "features/search/presentation/search_courses_notifier.h"

#include "features/courses/data/courses_repository.h"
#include "features/search/presentation/course_filter_state_notifier.h"

const state::NotifierProvider<SearchCoursesNotifier> searchCoursesNotifierProvider;

// The filter is read, not watched: a change of it reloads only through
// applyFilters. The repository is read right before the call.
QCoro::Task<SearchCoursesNotifier::Page> SearchCoursesNotifier::load(int page)
{
    const CourseFilterState filter = ref().read(courseFilterStateNotifierProvider);
    GetCoursesParams params;
    params.page = page;
    if (!state().search.isEmpty())
        params.name = state().search;
    params.categoryId = filter.categoryId;
    params.subcategoryId = filter.subcategoryId;
    params.isTrending = filter.isTrending;
    params.isPopular = filter.isPopular;
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(coursesRepositoryProvider);
    auto call = source->getCourses(params);
    co_return co_await std::move(call);
}
