/*
 * Wraps the site-settings API so that every failure leaves as what ErrorHandler::handle builds,
 * and registers the provider that builds this repository from the watched API provider.
 */
#include "features/global_config/data/global_config_repository.h"

#include "core/api/error_handler.h"

GlobalConfigRepositoryImpl::GlobalConfigRepositoryImpl(std::shared_ptr<GlobalConfigAPI> api) : m_api(std::move(api)) {}

QCoro::Task<GlobalConfigResponse> GlobalConfigRepositoryImpl::getSystemGlobalConfig() {
    // Copied so the API stays alive across the await, whatever happens to the repository.
    const auto api = m_api;
    try {
        co_return co_await api->getSystemGlobalConfig();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

const state::Provider<std::shared_ptr<GlobalConfigRepository>>
    globalConfigRepositoryProvider([](state::Ref ref) -> std::shared_ptr<GlobalConfigRepository> {
        return std::make_shared<GlobalConfigRepositoryImpl>(ref.watch(globalConfigAPIProvider));
    });
