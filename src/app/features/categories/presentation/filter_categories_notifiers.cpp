#include "features/categories/presentation/filter_categories_notifiers.h"

#include "features/categories/data/filter_lists_api.h"

const state::NotifierProvider<FilterCategoriesNotifier> filterCategoriesNotifierProvider;
const state::NotifierProviderFamily<qint64, FilterSubcategoriesNotifier> filterSubcategoriesNotifierProvider;

// The API is read right before each call, never kept.

QCoro::Task<FilterCategoriesNotifier::Page> FilterCategoriesNotifier::load(int page)
{
    const GetFilterCategoriesParams params{page, perPage};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(filterCategoriesApiProvider);
    auto call = source->getCategories(params);
    co_return co_await std::move(call);
}

QCoro::Task<FilterSubcategoriesNotifier::Page> FilterSubcategoriesNotifier::load(int page)
{
    const GetSubcategoriesParams params{page, m_parentId, perPage};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(subcategoriesApiProvider);
    auto call = source->getSubcategories(params);
    co_return co_await std::move(call);
}
