/*
 * Forwards each navigation call to the router of the attached navigator, after a QPointer check
 * confirms that the navigator's QObject still exists. When it does not, target logs the operation
 * and returns null, so the call does nothing, or for push returns an empty std::any.
 */
#include "core/routes/router_handle.h"

#include "core/utils/logger.h"

void RouterHandle::attach(QObject *owner, AppRouter *router) {
    m_owner = owner;
    // Attaching with a null owner also clears the router, so no router pointer is kept without an
    // owner.
    m_router = owner != nullptr ? router : nullptr;
}

AppRouter *RouterHandle::target(const QString &operation) const {
    if (m_owner.isNull()) {
        Logger::e(QStringLiteral("Navigation (%1) while no navigator is shown").arg(operation));
        return nullptr;
    }
    // The router pointer is handed out only while its owner is still alive.
    return m_router;
}

QCoro::Task<std::any> RouterHandle::push(QString name, std::any argument) {
    AppRouter *router = target(QStringLiteral("push ") + name);
    if (router == nullptr) co_return std::any{};
    co_return co_await router->push(std::move(name), std::move(argument));
}

void RouterHandle::pushReplacement(QString name, std::any argument) {
    if (AppRouter *router = target(QStringLiteral("replace ") + name))
        router->pushReplacement(std::move(name), std::move(argument));
}

void RouterHandle::go(QString name, std::any argument) {
    if (AppRouter *router = target(QStringLiteral("go ") + name)) router->go(std::move(name), std::move(argument));
}

void RouterHandle::goLocation(const QString &location) {
    if (AppRouter *router = target(QStringLiteral("go ") + location)) router->goLocation(location);
}

void RouterHandle::pop(std::any result) {
    if (AppRouter *router = target(QStringLiteral("pop"))) router->pop(std::move(result));
}

bool RouterHandle::canPop() const {
    // The owner is checked before the router is touched, and unlike the other calls this one
    // writes no log when nothing is attached.
    return !m_owner.isNull() && m_router->canPop();
}

void RouterHandle::goKeeping(QString name, std::any argument, std::vector<KeptPage> kept) {
    if (AppRouter *router = target(QStringLiteral("go ") + name))
        router->goKeeping(std::move(name), std::move(argument), std::move(kept));
}

bool RouterHandle::returnToKept() {
    AppRouter *router = target(QStringLiteral("return"));
    return router != nullptr && router->returnToKept();
}

void RouterHandle::goKeepingAll(QString name, std::any argument) {
    if (AppRouter *router = target(QStringLiteral("go ") + name))
        router->goKeepingAll(std::move(name), std::move(argument));
}
