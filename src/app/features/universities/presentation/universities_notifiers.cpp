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
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(universitiesRepositoryProvider);
    auto call = source->getUniversities(params);
    co_return co_await std::move(call);
}

QCoro::Task<CollegesNotifier::Page> CollegesNotifier::load(int page)
{
    const GetCollegesParams params{page, {m_universityId}};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(universitiesRepositoryProvider);
    auto call = source->getColleges(params);
    co_return co_await std::move(call);
}
