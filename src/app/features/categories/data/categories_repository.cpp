/*
 * Builds the categories repository on the API it watches and returns each page request's task put
 * through asErrorHandler, unawaited, so the caller awaits the wrapped task.
 */
#include "features/categories/data/categories_repository.h"

#include "core/api/repository_call.h"

const state::Provider<std::shared_ptr<CategoriesRepository>>
    categoriesRepositoryProvider([](state::Ref ref) -> std::shared_ptr<CategoriesRepository> {
        // watch, not read, ties the repository to the API provider, so each new API object yields
        // a new repository.
        return std::make_shared<CategoriesRepositoryImpl>(ref.watch(categoriesAPIProvider));
    });

CategoriesRepositoryImpl::CategoriesRepositoryImpl(std::shared_ptr<CategoriesAPI> api) : m_api(std::move(api)) {}

QCoro::Task<CategoryPage> CategoriesRepositoryImpl::getCategories(GetCategoriesParams params)
{
    // The params are moved into the API call and the returned task is passed to the wrapper as it
    // is.
    return asErrorHandler(m_api->getCategories(std::move(params)));
}
