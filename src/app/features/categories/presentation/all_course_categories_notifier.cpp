#include "features/categories/presentation/all_course_categories_notifier.h"

#include "features/categories/data/categories_repository.h"

const state::NotifierProviderFamily<qint64, AllCourseCategoriesNotifier> allCourseCategoriesNotifierProvider;

// The repository is read right before the call, never kept.
QCoro::Task<AllCourseCategoriesNotifier::Page> AllCourseCategoriesNotifier::load(int page)
{
    const GetCategoriesParams params{page, m_sectionId};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(categoriesRepositoryProvider);
    auto call = source->getCategories(params);
    co_return co_await std::move(call);
}
