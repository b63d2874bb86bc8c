#pragma once

#include <memory>

#include "features/notifications/data/notifications_api.h"
#include "state/providers.h"

// The notifications; every failure, a reader's included, leaves as
// ErrorHandler only.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;

    virtual QCoro::Task<PaginatedList<Notification>> getNotifications(GetNotificationsParams params) = 0;
    virtual QCoro::Task<qint64> getUnreadNotificationsCount() = 0;
    virtual QCoro::Task<void> markAllAsRead() = 0;
};

class NotificationsRepositoryImpl final : public NotificationsRepository {
public:
    explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationsAPI> api);

    QCoro::Task<PaginatedList<Notification>> getNotifications(GetNotificationsParams params) override;
    QCoro::Task<qint64> getUnreadNotificationsCount() override;
    QCoro::Task<void> markAllAsRead() override;

private:
    std::shared_ptr<NotificationsAPI> m_api;
};

// Auto-disposed, over notificationsAPIProvider.
extern const state::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider;
