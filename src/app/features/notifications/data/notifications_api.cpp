#include "features/notifications/data/notifications_api.h"

#include "core/providers/api_providers.h"

namespace {
const QString kNotificationsPath = QStringLiteral("/api/v1/notifications");
const QString kNotificationsUnreadCountPath = QStringLiteral("/api/v1/notifications/unread/count");
const QString kNotificationsReadAllPath = QStringLiteral("/api/v1/notifications/read-all");
} // namespace

const state::Provider<std::shared_ptr<NotificationsAPI>>
    notificationsAPIProvider([](state::Ref ref) -> std::shared_ptr<NotificationsAPI> {
        return std::make_shared<NotificationsAPIImpl>(ref.watch(consumerProvider));
    });

NotificationsAPIImpl::NotificationsAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<PaginatedList<Notification>> NotificationsAPIImpl::getNotifications(GetNotificationsParams params)
{
    // Our own reference, so the answer is read even if this object is gone.
    auto consumer = m_consumer;
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(kNotificationsPath, query);
    co_return PaginatedList<Notification>::fromJson(response.data, Notification::fromJson);
}

QCoro::Task<qint64> NotificationsAPIImpl::getUnreadNotificationsCount()
{
    auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->get(kNotificationsUnreadCountPath);
    co_return UnReadNotificationsCountResponse::fromJson(response.data).data.count;
}

QCoro::Task<void> NotificationsAPIImpl::markAllAsRead()
{
    auto consumer = m_consumer;
    const RequestBody none;
    (void)co_await consumer->put(kNotificationsReadAllPath, none);
}
