#pragma once

#include <memory>

#include <QCoroTask>
#include <QList>

#include "core/api/base_consumer.h"
#include "core/api/pagination/paginated_list.h"
#include "features/universities/models/college.h"
#include "features/universities/models/universities_params.h"
#include "features/universities/models/university.h"
#include "state/providers.h"

// The universities of a home section page by page, the colleges of
// universities, and the stage numbers of a college. Each throws what the
// consumer, a path builder or a reader threw.
class UniversitiesAPI {
public:
    virtual ~UniversitiesAPI() = default;

    virtual QCoro::Task<PaginatedList<std::shared_ptr<const University>>> getUniversities(GetUniversitiesParams params) = 0;
    virtual QCoro::Task<PaginatedList<std::shared_ptr<const College>>> getColleges(GetCollegesParams params) = 0;
    // Every element must be a number.
    virtual QCoro::Task<QList<qint64>> getEducationStages(qint64 collegeId) = 0;
};

class UniversitiesAPIImpl final : public UniversitiesAPI {
public:
    explicit UniversitiesAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<PaginatedList<std::shared_ptr<const University>>> getUniversities(GetUniversitiesParams params) override;
    QCoro::Task<PaginatedList<std::shared_ptr<const College>>> getColleges(GetCollegesParams params) override;
    QCoro::Task<QList<qint64>> getEducationStages(qint64 collegeId) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

// Auto-disposed.
extern const state::Provider<std::shared_ptr<UniversitiesAPI>> universitiesAPIProvider;
