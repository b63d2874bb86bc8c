/*
 * Declares the home repository, a thin layer over HomeAPI with the same six calls. Its
 * implementation holds one API pointer, and the provider is how other code obtains it.
 */
#pragma once

#include <memory>

#include "features/home/data/home_api.h"
#include "state/providers.h"

// The home's six reads; every failure, a reader's included, leaves as
// ErrorHandler only.
class HomeRepository {
public:
    virtual ~HomeRepository() = default;

    virtual QCoro::Task<QList<HomeLayout>> getHomeLayouts() = 0;
    // The section id is passed unchanged to the API, which builds the section's path from it.
    virtual QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64 sectionId) = 0;
    // Reads a section whose "data" is one banner object rather than a list.
    virtual QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64 sectionId) = 0;
};

class HomeRepositoryImpl final : public HomeRepository {
public:
    explicit HomeRepositoryImpl(std::shared_ptr<HomeAPI> api);

    QCoro::Task<QList<HomeLayout>> getHomeLayouts() override;
    QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64 sectionId) override;
    QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64 sectionId) override;

private:
    // Set only in the constructor and shared with the API provider's instance.
    std::shared_ptr<HomeAPI> m_api;
};

extern const state::Provider<std::shared_ptr<HomeRepository>> homeRepositoryProvider;
