#include "features/categories/presentation/all_course_categories_notifier.h"

#include "features/categories/data/categories_repository.h"

const state::NotifierProviderFamily<qint64, AllCourseCategoriesNotifier> allCourseCategoriesNotifierProvider;

// The repository is read right before the call, never kept.
QCoro::Task<AllCourseCategoriesNotifier::Page> AllCourseCategoriesNotifier::load(int page)
{
    const GetCategoriesParams params{page, m_sectionId};
    co_return co_await ref().read(categoriesRepositoryProvider)->getCategories(params);
}
