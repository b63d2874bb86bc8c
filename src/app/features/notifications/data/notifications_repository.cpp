#include "features/notifications/data/notifications_repository.h"

#include "core/api/repository_call.h"

const state::Provider<std::shared_ptr<NotificationsRepository>>
    notificationsRepositoryProvider([](state::Ref ref) -> std::shared_ptr<NotificationsRepository> {
        return std::make_shared<NotificationsRepositoryImpl>(ref.watch(notificationsAPIProvider));
    });

NotificationsRepositoryImpl::NotificationsRepositoryImpl(std::shared_ptr<NotificationsAPI> api) : m_api(std::move(api)) {}

QCoro::Task<PaginatedList<Notification>> NotificationsRepositoryImpl::getNotifications(GetNotificationsParams params)
{
    return asErrorHandler(m_api->getNotifications(std::move(params)));
}

QCoro::Task<qint64> NotificationsRepositoryImpl::getUnreadNotificationsCount()
{
    return asErrorHandler(m_api->getUnreadNotificationsCount());
}

QCoro::Task<void> NotificationsRepositoryImpl::markAllAsRead()
{
    auto api = m_api;
    try {
        co_await api->markAllAsRead();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}
