/*
 * Declares the repository for universities, colleges and education stages, its implementation over
 * UniversitiesAPI, and the provider that supplies it.
 */
#pragma once

#include <memory>

#include "features/universities/data/universities_api.h"
#include "state/providers.h"

// The three reads of the drill-down; every failure, a reader's included,
// leaves as ErrorHandler only.
class UniversitiesRepository {
public:
    virtual ~UniversitiesRepository() = default;

    virtual QCoro::Task<PaginatedList<std::shared_ptr<const University>>> getUniversities(GetUniversitiesParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const College>>> getColleges(GetCollegesParams params) = 0;
    // Resolves to the college's stage numbers as the API reads them.
    virtual QCoro::Task<QList<qint64>> getEducationStages(qint64 collegeId) = 0;
};

// Holds only the API; each method forwards to the matching API call through asErrorHandler and
// adds nothing else.
class UniversitiesRepositoryImpl final : public UniversitiesRepository {
public:
    explicit UniversitiesRepositoryImpl(std::shared_ptr<UniversitiesAPI> api);

    QCoro::Task<PaginatedList<std::shared_ptr<const University>>> getUniversities(GetUniversitiesParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const College>>> getColleges(GetCollegesParams params) override;
    QCoro::Task<QList<qint64>> getEducationStages(qint64 collegeId) override;

private:
    std::shared_ptr<UniversitiesAPI> m_api;
};

// Auto-disposed.
extern const state::Provider<std::shared_ptr<UniversitiesRepository>> universitiesRepositoryProvider;
