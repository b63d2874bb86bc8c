/*
 * Provides the first page of courses for the explore section, fetched through the courses
 * repository.
 */
#include "features/home/presentation/explore_courses_provider.h"

#include "features/courses/data/courses_repository.h"
#include "features/localization/presentation/localization_notifier.h"

namespace {

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> firstCoursePage(state::Ref ref)
{
    // Watched only so that a change of language fetches again; its value is not used.
    ref.watch(localizationNotifierProvider);
    const std::shared_ptr<CoursesRepository> repository = ref.read(coursesRepositoryProvider);
    GetCoursesParams params;
    params.page = 1;
    co_return co_await repository->getCourses(std::move(params));
}

} // namespace

const state::FutureProvider<PaginatedList<std::shared_ptr<const Course>>> exploreCoursesProvider(firstCoursePage);
