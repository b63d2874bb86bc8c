/*
 * Passes each API call through asErrorHandler, so callers see failures only in the form that
 * helper gives them. The provider builds the repository from the API provider it watches.
 */
#include "features/universities/data/universities_repository.h"

#include "core/api/repository_call.h"

const state::Provider<std::shared_ptr<UniversitiesRepository>>
    universitiesRepositoryProvider([](state::Ref ref) -> std::shared_ptr<UniversitiesRepository> {
        return std::make_shared<UniversitiesRepositoryImpl>(ref.watch(universitiesAPIProvider));
    });

UniversitiesRepositoryImpl::UniversitiesRepositoryImpl(std::shared_ptr<UniversitiesAPI> api) : m_api(std::move(api)) {}

QCoro::Task<PaginatedList<std::shared_ptr<const University>>>
UniversitiesRepositoryImpl::getUniversities(GetUniversitiesParams params)
{
    // Not a coroutine itself: it returns the task that asErrorHandler makes from the API's task.
    return asErrorHandler(m_api->getUniversities(std::move(params)));
}

QCoro::Task<PaginatedList<std::shared_ptr<const College>>> UniversitiesRepositoryImpl::getColleges(GetCollegesParams params)
{
    return asErrorHandler(m_api->getColleges(std::move(params)));
}

QCoro::Task<QList<qint64>> UniversitiesRepositoryImpl::getEducationStages(qint64 collegeId)
{
    return asErrorHandler(m_api->getEducationStages(collegeId));
}
