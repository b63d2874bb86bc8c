#include "features/global_config/data/global_config_api.h"

#include "core/providers/api_providers.h"

GlobalConfigAPIImpl::GlobalConfigAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<GlobalConfigResponse> GlobalConfigAPIImpl::getSystemGlobalConfig() {
    const auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->get(QStringLiteral("/api/v1/site-setting"));
    co_return GlobalConfigResponse::fromJson(response.data);
}

const state::Provider<std::shared_ptr<GlobalConfigAPI>>
    globalConfigAPIProvider([](state::Ref ref) -> std::shared_ptr<GlobalConfigAPI> {
        return std::make_shared<GlobalConfigAPIImpl>(ref.watch(consumerProvider));
    });
