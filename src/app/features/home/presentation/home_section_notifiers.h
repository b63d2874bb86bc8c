#pragma once

#include <memory>

#include <QCoroTask>
#include <QList>

#include "features/categories/models/category.h"
#include "features/courses/models/course.h"
#include "features/home/data/home_repository.h"
#include "features/home/models/banner.h"
#include "features/universities/models/university.h"
#include "state/state.h"

// The content holders of the home's sections, one family per kind of
// content, keyed by the section id: equal ids share one holder and one
// request. They live in their own namespace because the universities
// screens have a paged list of the same name.
namespace home {

// Loads one section's content with `Operation` of the repository. The build
// is loading and starts the load; a load itself does not go through
// loading, and of two that overlap the last to finish wins.
template <class T, QCoro::Task<T> (HomeRepository::*Operation)(qint64)>
class HomeSectionNotifier : public state::Notifier<state::AsyncValue<T>> {
public:
    using Value = state::AsyncValue<T>;

    explicit HomeSectionNotifier(qint64 sectionId) : m_sectionId(sectionId) {}

    qint64 sectionId() const { return m_sectionId; }
    Value build() override { return Value::loading(); }

protected:
    QCoro::Task<> load()
    {
        const state::Lifetime alive = this->lifetime();
        const std::shared_ptr<HomeRepository> repository = this->ref().read(homeRepositoryProvider);
        QCoro::Task<T> call = (repository.get()->*Operation)(m_sectionId);
        const Value value = co_await Value::guard(std::move(call));
        if (!alive)
            co_return;
        this->setState(value);
    }

    void didBuild() override { load(); }

private:
    qint64 m_sectionId;
};

using Banners = QList<std::shared_ptr<const Banner>>;
using Categories = QList<std::shared_ptr<const Category>>;
using Universities = QList<std::shared_ptr<const University>>;
using Courses = QList<std::shared_ptr<const Course>>;

class MultiBannersNotifier final : public HomeSectionNotifier<Banners, &HomeRepository::getBanners> {
public:
    using HomeSectionNotifier::HomeSectionNotifier;
    QCoro::Task<> getMultiBanners() { return load(); }
};

class SingleBannerNotifier final
    : public HomeSectionNotifier<std::shared_ptr<const Banner>, &HomeRepository::getSingleBanner> {
public:
    using HomeSectionNotifier::HomeSectionNotifier;
    QCoro::Task<> getSingleBanner() { return load(); }
};

class CategoriesNotifier final : public HomeSectionNotifier<Categories, &HomeRepository::getCategories> {
public:
    using HomeSectionNotifier::HomeSectionNotifier;
    QCoro::Task<> getCategories() { return load(); }
};

class UniversitiesNotifier final : public HomeSectionNotifier<Universities, &HomeRepository::getUniversities> {
public:
    using HomeSectionNotifier::HomeSectionNotifier;
    QCoro::Task<> getUniversities() { return load(); }
};

class CoursesNotifier final : public HomeSectionNotifier<Courses, &HomeRepository::getCourses> {
public:
    using HomeSectionNotifier::HomeSectionNotifier;
    QCoro::Task<> getCourses() { return load(); }
};

// All auto-disposed.
extern const state::NotifierProviderFamily<qint64, MultiBannersNotifier> multiBannersNotifierProvider;
extern const state::NotifierProviderFamily<qint64, SingleBannerNotifier> singleBannerNotifierProvider;
extern const state::NotifierProviderFamily<qint64, CategoriesNotifier> categoriesNotifierProvider;
extern const state::NotifierProviderFamily<qint64, UniversitiesNotifier> universitiesNotifierProvider;
extern const state::NotifierProviderFamily<qint64, CoursesNotifier> coursesNotifierProvider;

} // namespace home
