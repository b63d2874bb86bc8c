/*
 * Fetches the site settings from /api/v1/site-setting through the shared consumer and parses the
 * JSON on a worker into a GlobalConfigResponse. The provider builds the API from the watched
 * consumer.
 */
#include "features/global_config/data/global_config_api.h"

#include "core/providers/api_providers.h"
#include "core/api/read_on_worker.h"

GlobalConfigAPIImpl::GlobalConfigAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<GlobalConfigResponse> GlobalConfigAPIImpl::getSystemGlobalConfig() {
    // The local copy keeps the consumer alive across the suspension without touching the member
    // afterwards.
    const auto consumer = m_consumer;
    HttpResponse response = co_await consumer->get(QStringLiteral("/api/v1/site-setting"));
    // The about text may run to megabytes.
    QCoro::Task<GlobalConfigResponse> reading = readOnWorker(std::move(response.data), GlobalConfigResponse::fromJson);
    co_return co_await std::move(reading);
}

const state::Provider<std::shared_ptr<GlobalConfigAPI>>
    globalConfigAPIProvider([](state::Ref ref) -> std::shared_ptr<GlobalConfigAPI> {
        return std::make_shared<GlobalConfigAPIImpl>(ref.watch(consumerProvider));
    });
