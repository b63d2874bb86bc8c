#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/course.h"
#include "features/courses/models/filtered_courses_args.h"
#include "state/state.h"

// The paged course lists of "/category_courses".

// The courses of a home section.
class CategoryCoursesNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
public:
    explicit CategoryCoursesNotifier(qint64 layoutId) : m_layoutId(layoutId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_layoutId;
};

// The courses of one category.
class CoursesByCategoryIdNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
public:
    explicit CoursesByCategoryIdNotifier(qint64 categoryId) : m_categoryId(categoryId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_categoryId;
};

// The courses of universities, colleges and stages; no lists at all: every
// course.
class FilteredCoursesNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
public:
    explicit FilteredCoursesNotifier(FilteredCoursesArgs args) : m_args(std::move(args)) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    FilteredCoursesArgs m_args;
};

// Auto-disposed.
extern const state::NotifierProviderFamily<qint64, CategoryCoursesNotifier> categoryCoursesNotifierProvider;
extern const state::NotifierProviderFamily<qint64, CoursesByCategoryIdNotifier> coursesByCategoryIdNotifierProvider;
// Kept for the whole run: a list opened again shows its pages at once.
extern const state::NotifierProviderFamily<FilteredCoursesArgs, FilteredCoursesNotifier> filteredCoursesNotifierProvider;
