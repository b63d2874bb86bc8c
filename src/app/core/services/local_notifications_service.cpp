#include "core/services/local_notifications_service.h"

QCoro::Task<void> LocalNotificationsService::initialize() {
    m_initialized = true;
    co_return;
}

const state::Provider<std::shared_ptr<LocalNotificationsService>>
    localNotificationsServiceProvider([](state::Ref) { return std::make_shared<LocalNotificationsService>(); },
                                      state::Disposal::KeepAlive);
