/*
 * Fetches a page of categories over HTTP. The provider builds the implementation from the consumer
 * it watches. getCategories sends a GET to the layout-data path for the params' id with their
 * query, then parses the body into a CategoryPage.
 */
#include "features/categories/data/categories_api.h"

#include "core/api/end_points.h"
#include "core/providers/api_providers.h"

const state::Provider<std::shared_ptr<CategoriesAPI>>
    categoriesAPIProvider([](state::Ref ref) -> std::shared_ptr<CategoriesAPI> {
        return std::make_shared<CategoriesAPIImpl>(ref.watch(consumerProvider));
    });

CategoryPage categoryPage(const HttpResponse &response)
{
    // Category::fromJson is handed to CategoryPage::fromJson as the parser for its items.
    return CategoryPage::fromJson(response.data, Category::fromJson);
}

CategoriesAPIImpl::CategoriesAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

// The call keeps its own reference to the consumer and names its path and
// query before awaiting.
QCoro::Task<CategoryPage> CategoriesAPIImpl::getCategories(GetCategoriesParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::layoutData(params.id);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    co_return categoryPage(response);
}
