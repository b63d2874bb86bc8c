/*
 * Implements the universities API on the shared consumer. Each method builds a path and a query,
 * awaits one GET and reads the response body. The provider creates the implementation from the
 * consumer provider it watches.
 */
#include "features/universities/data/universities_api.h"

#include "core/api/end_points.h"
#include "core/models/json_read.h"
#include "core/providers/api_providers.h"

namespace {

const QString kColleges = QStringLiteral("/api/v1/colleges");

} // namespace

const state::Provider<std::shared_ptr<UniversitiesAPI>>
    universitiesAPIProvider([](state::Ref ref) -> std::shared_ptr<UniversitiesAPI> {
        return std::make_shared<UniversitiesAPIImpl>(ref.watch(consumerProvider));
    });

UniversitiesAPIImpl::UniversitiesAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

// Each call holds its own reference to the consumer; paths and queries are
// named before they are awaited.

QCoro::Task<PaginatedList<std::shared_ptr<const University>>>
UniversitiesAPIImpl::getUniversities(GetUniversitiesParams params)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::layoutData(params.id);
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(path, query);
    // Each item of the page becomes a shared University through University::fromJson.
    co_return PaginatedList<std::shared_ptr<const University>>::fromJson(response.data, University::fromJson);
}

QCoro::Task<PaginatedList<std::shared_ptr<const College>>> UniversitiesAPIImpl::getColleges(GetCollegesParams params)
{
    auto consumer = m_consumer;
    const QueryParameters query = params.toQuery();
    // Colleges use one fixed path; which colleges come back depends only on the query built from
    // params.
    const HttpResponse response = co_await consumer->get(kColleges, query);
    co_return PaginatedList<std::shared_ptr<const College>>::fromJson(response.data, College::fromJson);
}

QCoro::Task<QList<qint64>> UniversitiesAPIImpl::getEducationStages(qint64 collegeId)
{
    auto consumer = m_consumer;
    const QString path = EndPoints::educationStage(collegeId);
    const HttpResponse response = co_await consumer->get(path);
    // Expects a body shaped like {"answer": {"data": [{"stage": n}, ...]}} and yields each n.
    const auto &body = jsonread::object(response.data, "answer");
    co_return jsonread::requiredList(body, "data", [](const nlohmann::ordered_json &stage) {
        return jsonread::integer(stage, "stage");
    });
}
