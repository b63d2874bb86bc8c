#include "features/courses/presentation/lists/category_courses_notifiers.h"

#include "features/courses/data/courses_repository.h"

const state::NotifierProviderFamily<qint64, CategoryCoursesNotifier> categoryCoursesNotifierProvider;
const state::NotifierProviderFamily<qint64, CoursesByCategoryIdNotifier> coursesByCategoryIdNotifierProvider;
const state::NotifierProviderFamily<FilteredCoursesArgs, FilteredCoursesNotifier>
    filteredCoursesNotifierProvider(state::Disposal::KeepAlive);

// The repository is read right before each call, never kept.

QCoro::Task<CategoryCoursesNotifier::Page> CategoryCoursesNotifier::load(int page)
{
    const GetLayoutDataParams params{m_layoutId, page};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(coursesRepositoryProvider);
    auto call = source->getPaginatedCourses(params);
    co_return co_await std::move(call);
}

QCoro::Task<CoursesByCategoryIdNotifier::Page> CoursesByCategoryIdNotifier::load(int page)
{
    GetCoursesParams params;
    params.page = page;
    params.categoryId = m_categoryId;
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(coursesRepositoryProvider);
    auto call = source->getCourses(params);
    co_return co_await std::move(call);
}

QCoro::Task<FilteredCoursesNotifier::Page> FilteredCoursesNotifier::load(int page)
{
    GetCoursesParams params;
    params.page = page;
    params.universities = m_args.universities;
    params.colleges = m_args.colleges;
    params.educationStages = m_args.educationStages;
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(coursesRepositoryProvider);
    auto call = source->getCourses(params);
    co_return co_await std::move(call);
}
