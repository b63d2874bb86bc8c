#include "core/services/deep_link_handler.h"

QCoro::Task<void> DeepLinkHandler::init() {
    m_initialized = true;
    co_return;
}

const state::Provider<std::shared_ptr<DeepLinkHandler>>
    deepLinkHandlerProvider([](state::Ref) { return std::make_shared<DeepLinkHandler>(); }, state::Disposal::KeepAlive);
