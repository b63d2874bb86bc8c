#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/categories/models/category.h"
#include "state/state.h"

// The filter sheet's lists: one large page each, of which only the first is
// ever shown.

class FilterCategoriesNotifier final : public PaginationNotifier<std::shared_ptr<const Category>> {
public:
    static constexpr int perPage = 1000;

protected:
    QCoro::Task<Page> load(int page) override;
};

// The subcategories of one category.
class FilterSubcategoriesNotifier final : public PaginationNotifier<std::shared_ptr<const Category>> {
public:
    static constexpr int perPage = 1000;

    explicit FilterSubcategoriesNotifier(qint64 parentId) : m_parentId(parentId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_parentId;
};

// Both auto-disposed: asked anew each time the sheet opens, or a category
// is chosen in it.
extern const state::NotifierProvider<FilterCategoriesNotifier> filterCategoriesNotifierProvider;
extern const state::NotifierProviderFamily<qint64, FilterSubcategoriesNotifier> filterSubcategoriesNotifierProvider;
