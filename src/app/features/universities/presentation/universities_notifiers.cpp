#include "features/universities/presentation/universities_notifiers.h"

#include "features/universities/data/universities_repository.h"

const state::NotifierProviderFamily<qint64, UniversitiesNotifier> universitiesNotifierProvider;
const state::NotifierProviderFamily<qint64, CollegesNotifier> collegesNotifierProvider(state::Disposal::KeepAlive);

namespace {

QCoro::Task<QList<qint64>> loadStages(state::Ref ref, qint64 collegeId)
{
    const std::shared_ptr<UniversitiesRepository> repository = ref.read(universitiesRepositoryProvider);
    co_return co_await repository->getEducationStages(collegeId);
}

} // namespace

const state::FutureProviderFamily<qint64, QList<qint64>> educationStagesProvider(loadStages, state::Disposal::KeepAlive);

// The repository is read right before each call, never kept.

QCoro::Task<UniversitiesNotifier::Page> UniversitiesNotifier::load(int page)
{
    const GetUniversitiesParams params{page, m_sectionId, state().search};
    co_return co_await ref().read(universitiesRepositoryProvider)->getUniversities(params);
}

QCoro::Task<CollegesNotifier::Page> CollegesNotifier::load(int page)
{
    const GetCollegesParams params{page, {m_universityId}};
    co_return co_await ref().read(universitiesRepositoryProvider)->getColleges(params);
}
