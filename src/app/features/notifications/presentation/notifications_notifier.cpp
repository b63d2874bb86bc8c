#include "features/notifications/presentation/notifications_notifier.h"

#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/presentation/unread_notifications_count_provider.h"
#include "state/container.h"

const state::NotifierProvider<NotificationsNotifier> notificationsNotifierProvider;

namespace {

using NotifPageValue = NotificationsNotifier::PageValue;

// The same value, loading or error flags kept, over other data.
NotifPageValue notifWithData(const NotifPageValue &held, NotificationsNotifier::Page page)
{
    const NotifPageValue data = NotifPageValue::data(std::move(page));
    const NotifPageValue settled = held.hasError() ? NotifPageValue::error(held.error()).copyWithPrevious(data) : data;
    return held.isLoading() ? NotifPageValue::loading().copyWithPrevious(settled, !held.isReloading()) : settled;
}

} // namespace

QCoro::Task<NotificationsNotifier::Page> NotificationsNotifier::load(int page)
{
    // Read right before the call, never kept.
    const GetNotificationsParams params{page};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(notificationsRepositoryProvider);
    auto call = source->getNotifications(params);
    co_return co_await std::move(call);
}

QCoro::Task<> NotificationsNotifier::markAllAsRead()
{
    if (!state().data.hasValue())
        co_return;
    const auto alive = lifetime();
    // The count outlives this list (the home bell keeps it), so it is
    // recounted even when the screen has closed meanwhile.
    state::Container *container = &ref().container();
    bool succeeded = true;
    try {
        // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
        const auto source = ref().read(notificationsRepositoryProvider);
        auto call = source->markAllAsRead();
        co_await std::move(call);
    } catch (...) {
        succeeded = false;
    }
    if (!succeeded)
        co_return;
    if (!alive) {
        container->invalidate(unreadNotificationsCountProvider);
        co_return;
    }
    const Page *held = state().data.valueOrNull();
    if (held) {
        QList<Notification> items;
        items.reserve(held->size());
        for (const Notification &n : held->data())
            items.append(n.copyWithIsRead(true));
        setState(state().copyWith(notifWithData(state().data, held->copyWith(std::move(items)))));
    }
    ref().invalidate(unreadNotificationsCountProvider);
}
