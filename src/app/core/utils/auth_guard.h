#pragma once

#include <functional>

#include <QCoroTask>

class QObject;

namespace state {
class Container;
}

// Lets an action run only for a signed-in user.
class AuthGuard {
public:
    AuthGuard() = delete;

    // Signed in (the session holds authData): runs `action` at once. Else
    // pushes "/sign_in" and runs it only when that page pops true. `context`
    // is the object the action belongs to (normally the caller widget; never
    // null): when it is gone by the time sign-in returns, the action is
    // dropped and the container is not touched again.
    static QCoro::Task<void> guard(QObject *context, state::Container &container, std::function<void()> action);
};
