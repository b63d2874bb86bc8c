/*
 * Runs the action at once for a signed-in session, otherwise after the sign-in page pops true, and
 * drops it when the context object has died meanwhile.
 */
#include "core/utils/auth_guard.h"

#include <QPointer>

#include "core/routes/app_router.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/container.h"

QCoro::Task<void> AuthGuard::guard(QObject *context, state::Container &container, std::function<void()> action) {
    QPointer<QObject> alive(context);
    if (container.read(sessionNotifierProvider).authData.has_value()) {
        action();
        co_return;
    }
    // The router is held here: the wait may outlast the caller.
    std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
    const std::any result = co_await router->push(QStringLiteral("/sign_in"));
    // If the context died during the wait, the action and container may refer to freed objects, so
    // nothing more runs.
    if (alive.isNull()) co_return;
    // Only a bool true counts. A result of another type, an empty result or false leaves the
    // action unrun.
    const bool *signedIn = std::any_cast<bool>(&result);
    if (signedIn != nullptr && *signedIn) action();
}
