/*
 * Forwards each home read to the API and passes the resulting task through asErrorHandler. The
 * provider builds the repository from the watched API provider.
 */
#include "features/home/data/home_repository.h"

#include "core/api/repository_call.h"

const state::Provider<std::shared_ptr<HomeRepository>>
    homeRepositoryProvider([](state::Ref ref) -> std::shared_ptr<HomeRepository> {
        return std::make_shared<HomeRepositoryImpl>(ref.watch(homeAPIProvider));
    });

HomeRepositoryImpl::HomeRepositoryImpl(std::shared_ptr<HomeAPI> api) : m_api(std::move(api)) {}

QCoro::Task<QList<HomeLayout>> HomeRepositoryImpl::getHomeLayouts()
{
    // A plain function that returns the wrapped task. Nothing of this repository is used after it
    // returns.
    return asErrorHandler(m_api->getHomeLayouts());
}

QCoro::Task<QList<std::shared_ptr<const Banner>>> HomeRepositoryImpl::getBanners(qint64 sectionId)
{
    return asErrorHandler(m_api->getBanners(sectionId));
}

QCoro::Task<std::shared_ptr<const Banner>> HomeRepositoryImpl::getSingleBanner(qint64 sectionId)
{
    return asErrorHandler(m_api->getSingleBanner(sectionId));
}

QCoro::Task<QList<std::shared_ptr<const Category>>> HomeRepositoryImpl::getCategories(qint64 sectionId)
{
    return asErrorHandler(m_api->getCategories(sectionId));
}

QCoro::Task<QList<std::shared_ptr<const University>>> HomeRepositoryImpl::getUniversities(qint64 sectionId)
{
    return asErrorHandler(m_api->getUniversities(sectionId));
}

QCoro::Task<QList<std::shared_ptr<const Course>>> HomeRepositoryImpl::getCourses(qint64 sectionId)
{
    return asErrorHandler(m_api->getCourses(sectionId));
}
