#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "features/global_config/models/global_config_data.h"
#include "state/providers.h"

// The site settings endpoint.
class GlobalConfigAPI {
public:
    virtual ~GlobalConfigAPI() = default;

    // GET "/api/v1/site-setting"; throws what the consumer throws, or
    // JsonReadError for a body that cannot be read.
    virtual QCoro::Task<GlobalConfigResponse> getSystemGlobalConfig() = 0;
};

class GlobalConfigAPIImpl final : public GlobalConfigAPI {
public:
    explicit GlobalConfigAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<GlobalConfigResponse> getSystemGlobalConfig() override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<GlobalConfigAPI>> globalConfigAPIProvider;
