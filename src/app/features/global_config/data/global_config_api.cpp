#include "features/global_config/data/global_config_api.h"

#include "core/providers/api_providers.h"
#include "core/utils/on_worker.h"

GlobalConfigAPIImpl::GlobalConfigAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<GlobalConfigResponse> GlobalConfigAPIImpl::getSystemGlobalConfig() {
    const auto consumer = m_consumer;
    HttpResponse response = co_await consumer->get(QStringLiteral("/api/v1/site-setting"));
    // The about text may run to megabytes: reading it into the record holds
    // the window for a good part of a second.
    QCoro::Task<GlobalConfigResponse> reading =
        onWorker([data = std::move(response.data)] { return GlobalConfigResponse::fromJson(data); });
    co_return co_await std::move(reading);
}

const state::Provider<std::shared_ptr<GlobalConfigAPI>>
    globalConfigAPIProvider([](state::Ref ref) -> std::shared_ptr<GlobalConfigAPI> {
        return std::make_shared<GlobalConfigAPIImpl>(ref.watch(consumerProvider));
    });
