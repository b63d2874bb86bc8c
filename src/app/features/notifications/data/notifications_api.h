#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "core/api/pagination/paginated_list.h"
#include "features/notifications/models/notification.h"
#include "features/notifications/models/notifications_params.h"
#include "state/providers.h"

// The signed-in user's notifications, their unread count and the mark of
// them all as read. Throws what the consumer or a reader threw.
class NotificationsAPI {
public:
    virtual ~NotificationsAPI() = default;

    virtual QCoro::Task<PaginatedList<Notification>> getNotifications(GetNotificationsParams params) = 0;
    virtual QCoro::Task<qint64> getUnreadNotificationsCount() = 0;
    virtual QCoro::Task<void> markAllAsRead() = 0;
};

class NotificationsAPIImpl final : public NotificationsAPI {
public:
    explicit NotificationsAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<PaginatedList<Notification>> getNotifications(GetNotificationsParams params) override;
    QCoro::Task<qint64> getUnreadNotificationsCount() override;
    // PUT without a body; the answer is not read.
    QCoro::Task<void> markAllAsRead() override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

// Auto-disposed; a new consumer makes a new API object.
extern const state::Provider<std::shared_ptr<NotificationsAPI>> notificationsAPIProvider;
