#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "features/categories/data/categories_api.h"
#include "features/categories/models/categories_params.h"
#include "state/providers.h"

// The filter sheet's two lists. They have no repository: a failure reaches
// the list as the network client's own error.

// Every category: GET "/api/v1/categories".
class FilterCategoriesApi {
public:
    virtual ~FilterCategoriesApi() = default;
    virtual QCoro::Task<CategoryPage> getCategories(GetFilterCategoriesParams params) = 0;
};

class FilterCategoriesApiImpl final : public FilterCategoriesApi {
public:
    explicit FilterCategoriesApiImpl(std::shared_ptr<BaseConsumer> consumer);
    QCoro::Task<CategoryPage> getCategories(GetFilterCategoriesParams params) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

// The subcategories of one category: GET "/api/v1/sub-categories".
class SubcategoriesApi {
public:
    virtual ~SubcategoriesApi() = default;
    virtual QCoro::Task<CategoryPage> getSubcategories(GetSubcategoriesParams params) = 0;
};

class SubcategoriesApiImpl final : public SubcategoriesApi {
public:
    explicit SubcategoriesApiImpl(std::shared_ptr<BaseConsumer> consumer);
    QCoro::Task<CategoryPage> getSubcategories(GetSubcategoriesParams params) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<FilterCategoriesApi>> filterCategoriesApiProvider;
extern const state::Provider<std::shared_ptr<SubcategoriesApi>> subcategoriesApiProvider;
