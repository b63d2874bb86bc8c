#pragma once

#include <memory>

#include "features/categories/data/categories_api.h"
#include "state/providers.h"

// The categories of a home section; every failure, a reader's included,
// leaves as ErrorHandler only.
class CategoriesRepository {
public:
    virtual ~CategoriesRepository() = default;
    virtual QCoro::Task<CategoryPage> getCategories(GetCategoriesParams params) = 0;
};

class CategoriesRepositoryImpl final : public CategoriesRepository {
public:
    explicit CategoriesRepositoryImpl(std::shared_ptr<CategoriesAPI> api);
    QCoro::Task<CategoryPage> getCategories(GetCategoriesParams params) override;

private:
    std::shared_ptr<CategoriesAPI> m_api;
};

extern const state::Provider<std::shared_ptr<CategoriesRepository>> categoriesRepositoryProvider;
