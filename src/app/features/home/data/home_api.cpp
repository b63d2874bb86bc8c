/*
 * Implements the home endpoints over a shared consumer. The section list comes from a fixed path,
 * and each section's content comes from a path built from the section's id. The list calls share
 * one template that reads the answer's "data" with jsonread::list and a given model reader. Only
 * the single-banner call reads it as one object.
 */
#include "features/home/data/home_api.h"

#include "core/api/end_points.h"
#include "core/models/json_read.h"
#include "core/providers/api_providers.h"

namespace {

const QString kHomeSections = QStringLiteral("/api/v1/home/sections");

// The answer's "data", which must be there.
const nlohmann::ordered_json &homeDataOf(const HttpResponse &response)
{
    // Throws through the jsonread helpers when the body is not an object or has no "data".
    return jsonread::required(jsonread::object(response.data, "answer"), "data");
}

// Each call takes its own reference to the consumer and names its path
// before awaiting, so the answer is read even if this object is gone.
template <class Read>
QCoro::Task<QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::ordered_json &>>>>
sectionList(std::shared_ptr<BaseConsumer> consumer, qint64 sectionId, Read read)
{
    const QString path = EndPoints::layoutData(sectionId);
    const HttpResponse response = co_await consumer->get(path);
    // The element type follows the reader, so Banner::fromJson gives a list of pointers to const
    // banners.
    co_return jsonread::list(homeDataOf(response), "data", read);
}

} // namespace

const state::Provider<std::shared_ptr<HomeAPI>> homeAPIProvider([](state::Ref ref) -> std::shared_ptr<HomeAPI> {
    return std::make_shared<HomeAPIImpl>(ref.watch(consumerProvider));
});

HomeAPIImpl::HomeAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<QList<HomeLayout>> HomeAPIImpl::getHomeLayouts()
{
    auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->get(kHomeSections);
    co_return jsonread::list(homeDataOf(response), "data", HomeLayout::fromJson);
}

QCoro::Task<QList<std::shared_ptr<const Banner>>> HomeAPIImpl::getBanners(qint64 sectionId)
{
    return sectionList(m_consumer, sectionId, Banner::fromJson);
}

QCoro::Task<std::shared_ptr<const Banner>> HomeAPIImpl::getSingleBanner(qint64 sectionId)
{
    auto consumer = m_consumer;
    // Uses the same section path as the list calls, but the answer's "data" is read as one banner
    // rather than through jsonread::list.
    const QString path = EndPoints::layoutData(sectionId);
    const HttpResponse response = co_await consumer->get(path);
    co_return Banner::fromJson(homeDataOf(response));
}

QCoro::Task<QList<std::shared_ptr<const Category>>> HomeAPIImpl::getCategories(qint64 sectionId)
{
    return sectionList(m_consumer, sectionId, Category::fromJson);
}

QCoro::Task<QList<std::shared_ptr<const University>>> HomeAPIImpl::getUniversities(qint64 sectionId)
{
    return sectionList(m_consumer, sectionId, University::fromJson);
}

QCoro::Task<QList<std::shared_ptr<const Course>>> HomeAPIImpl::getCourses(qint64 sectionId)
{
    return sectionList(m_consumer, sectionId, Course::fromJson);
}
