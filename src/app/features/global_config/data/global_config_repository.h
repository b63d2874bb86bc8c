/*
 * Declares the repository that sits between the site-settings API and its callers. The
 * implementation forwards its one call to the API it holds and converts whatever that throws
 * through ErrorHandler. The provider builds it from the API provider.
 */
#pragma once

#include <memory>

#include <QCoroTask>

#include "features/global_config/data/global_config_api.h"
#include "state/providers.h"

class GlobalConfigRepository {
public:
    virtual ~GlobalConfigRepository() = default;

    // Fails with ErrorHandler only.
    virtual QCoro::Task<GlobalConfigResponse> getSystemGlobalConfig() = 0;
};

class GlobalConfigRepositoryImpl final : public GlobalConfigRepository {
public:
    explicit GlobalConfigRepositoryImpl(std::shared_ptr<GlobalConfigAPI> api);

    QCoro::Task<GlobalConfigResponse> getSystemGlobalConfig() override;

private:
    std::shared_ptr<GlobalConfigAPI> m_api;
};

extern const state::Provider<std::shared_ptr<GlobalConfigRepository>> globalConfigRepositoryProvider;
