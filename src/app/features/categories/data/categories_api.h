#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "core/api/pagination/paginated_list.h"
#include "features/categories/models/categories_params.h"
#include "features/categories/models/category.h"
#include "state/providers.h"

using CategoryPage = PaginatedList<std::shared_ptr<const Category>>;

// The categories of one home section, page by page. Throws what the
// consumer, the path builder or a reader threw.
class CategoriesAPI {
public:
    virtual ~CategoriesAPI() = default;
    virtual QCoro::Task<CategoryPage> getCategories(GetCategoriesParams params) = 0;
};

class CategoriesAPIImpl final : public CategoriesAPI {
public:
    explicit CategoriesAPIImpl(std::shared_ptr<BaseConsumer> consumer);
    QCoro::Task<CategoryPage> getCategories(GetCategoriesParams params) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<CategoriesAPI>> categoriesAPIProvider;

// A paged category answer ("data" and "meta").
CategoryPage categoryPage(const HttpResponse &response);
