#pragma once

#include "core/api/pagination/pagination_notifier.h"
#include "features/notifications/models/notification.h"
#include "state/state.h"

// The notifications page by page, and the mark of them all as read.
class NotificationsNotifier final : public PaginationNotifier<Notification> {
public:
    // Only once a list is held. On success every item held when the answer
    // arrives is marked read (so a page or a refresh that landed meanwhile
    // is kept) and the unread count is fetched again; a failure leaves the
    // list as it then is and shows nothing.
    QCoro::Task<> markAllAsRead();

protected:
    QCoro::Task<Page> load(int page) override;
};

// Auto-disposed: lives while a notifications screen watches it.
extern const state::NotifierProvider<NotificationsNotifier> notificationsNotifierProvider;
