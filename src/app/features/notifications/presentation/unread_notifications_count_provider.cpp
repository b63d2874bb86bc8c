#include "features/notifications/presentation/unread_notifications_count_provider.h"

#include <optional>

#include "features/auth/presentation/session_notifier.h"
#include "features/notifications/data/notifications_repository.h"

namespace {

QCoro::Task<qint64> unreadNotificationsCount(state::Ref ref)
{
    const std::optional<QString> token = ref.watch(sessionNotifierProvider.select([](const SessionState &session) {
        return session.authData ? std::optional(session.authData->token) : std::nullopt;
    }));
    if (!token)
        co_return 0;
    std::shared_ptr<NotificationsRepository> repository = ref.watch(notificationsRepositoryProvider);
    const qint64 count = co_await repository->getUnreadNotificationsCount();
    co_return count;
}

} // namespace

const state::FutureProvider<qint64> unreadNotificationsCountProvider(&unreadNotificationsCount);
