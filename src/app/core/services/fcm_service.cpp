#include "core/services/fcm_service.h"

QCoro::Task<void> FCMService::initialize() {
    m_initialized = true;
    co_return;
}

const state::Provider<std::shared_ptr<FCMService>>
    fcmServiceProvider([](state::Ref) { return std::make_shared<FCMService>(); }, state::Disposal::KeepAlive);
