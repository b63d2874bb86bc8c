#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/categories/models/category.h"
#include "state/state.h"

// The categories of one home section, page by page.
class AllCourseCategoriesNotifier final : public PaginationNotifier<std::shared_ptr<const Category>> {
public:
    explicit AllCourseCategoriesNotifier(qint64 sectionId) : m_sectionId(sectionId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_sectionId;
};

// Auto-disposed, by home section id: leaving the screen drops the pages.
extern const state::NotifierProviderFamily<qint64, AllCourseCategoriesNotifier> allCourseCategoriesNotifierProvider;
