/*
 * Serves the filter sheet's category and subcategory lists over the consumer. Both implementations
 * turn their params into a query and hand it, with a fixed path, to one helper that awaits a
 * single GET and reads the answer as a category page. Both providers watch the consumer provider,
 * so each API object is built on the current consumer.
 */
#include "features/categories/data/filter_lists_api.h"

#include "core/providers/api_providers.h"

namespace {

const QString kCategories = QStringLiteral("/api/v1/categories");
const QString kSubcategories = QStringLiteral("/api/v1/sub-categories");

// The call keeps its own reference to the consumer and names its query
// before awaiting.
QCoro::Task<CategoryPage> categoryList(std::shared_ptr<BaseConsumer> consumer, QString path, QueryParameters query)
{
    // A failed request throws from this await; a failed read throws from the next line, and both
    // leave through the same task.
    const HttpResponse response = co_await consumer->get(path, query);
    co_return categoryPage(response);
}

} // namespace

const state::Provider<std::shared_ptr<FilterCategoriesApi>>
    filterCategoriesApiProvider([](state::Ref ref) -> std::shared_ptr<FilterCategoriesApi> {
        return std::make_shared<FilterCategoriesApiImpl>(ref.watch(consumerProvider));
    });

const state::Provider<std::shared_ptr<SubcategoriesApi>>
    subcategoriesApiProvider([](state::Ref ref) -> std::shared_ptr<SubcategoriesApi> {
        return std::make_shared<SubcategoriesApiImpl>(ref.watch(consumerProvider));
    });

FilterCategoriesApiImpl::FilterCategoriesApiImpl(std::shared_ptr<BaseConsumer> consumer)
    : m_consumer(std::move(consumer))
{
}

QCoro::Task<CategoryPage> FilterCategoriesApiImpl::getCategories(GetFilterCategoriesParams params)
{
    // toQuery runs before the helper is called, so the coroutine holds the query, not params; page
    // 2 gives "page" 2 and "per_page" 1000.
    return categoryList(m_consumer, kCategories, params.toQuery());
}

SubcategoriesApiImpl::SubcategoriesApiImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<CategoryPage> SubcategoriesApiImpl::getSubcategories(GetSubcategoriesParams params)
{
    // Same helper, other path; for parentId 7 the query also carries "parent_id" 7.
    return categoryList(m_consumer, kSubcategories, params.toQuery());
}
