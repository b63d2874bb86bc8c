#include "features/categories/presentation/filter_categories_notifiers.h"

#include "features/categories/data/filter_lists_api.h"

const state::NotifierProvider<FilterCategoriesNotifier> filterCategoriesNotifierProvider;
const state::NotifierProviderFamily<qint64, FilterSubcategoriesNotifier> filterSubcategoriesNotifierProvider;

// The API is read right before each call, never kept.

QCoro::Task<FilterCategoriesNotifier::Page> FilterCategoriesNotifier::load(int page)
{
    const GetFilterCategoriesParams params{page, perPage};
    co_return co_await ref().read(filterCategoriesApiProvider)->getCategories(params);
}

QCoro::Task<FilterSubcategoriesNotifier::Page> FilterSubcategoriesNotifier::load(int page)
{
    const GetSubcategoriesParams params{page, m_parentId, perPage};
    co_return co_await ref().read(subcategoriesApiProvider)->getSubcategories(params);
}
