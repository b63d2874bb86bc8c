#pragma once

#include <memory>

#include <QCoroTask>
#include <QList>

#include "core/api/base_consumer.h"
#include "features/categories/models/category.h"
#include "features/courses/models/course.h"
#include "features/home/models/banner.h"
#include "features/home/models/home_layout.h"
#include "features/universities/models/university.h"
#include "state/providers.h"

// The home's section list and the whole content of one section, each one
// GET without a query, read from the answer's "data" in the server's order.
// Each throws what the consumer, a path builder or a reader threw.
class HomeAPI {
public:
    virtual ~HomeAPI() = default;

    virtual QCoro::Task<QList<HomeLayout>> getHomeLayouts() = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64 sectionId) = 0;
    virtual QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64 sectionId) = 0;
    virtual QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64 sectionId) = 0;
};

class HomeAPIImpl final : public HomeAPI {
public:
    explicit HomeAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<QList<HomeLayout>> getHomeLayouts() override;
    QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64 sectionId) override;
    QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64 sectionId) override;
    QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64 sectionId) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<HomeAPI>> homeAPIProvider;
