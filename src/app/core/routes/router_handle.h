#pragma once

#include <QObject>
#include <QPointer>

#include "core/routes/app_router.h"

// What appRouterProvider gives: the run's router as the data layer sees it.
// It forwards to the navigator widget that attached itself, so that code
// without widgets (the HTTP interceptor, services) can navigate. Before a
// navigator is attached, or after it is gone, navigation is a programming
// error: it is logged and does nothing, and push completes with no value.
class RouterHandle final : public AppRouter {
public:
    // `owner` is the navigator's QObject side; the handle lets go of `router`
    // when it is destroyed.
    void attach(QObject *owner, AppRouter *router);
    bool attached() const { return !m_owner.isNull(); }

    QCoro::Task<std::any> push(QString name, std::any argument = {}) override;
    void pushReplacement(QString name, std::any argument = {}) override;
    void go(QString name, std::any argument = {}) override;
    void goLocation(const QString &location) override;
    void pop(std::any result = {}) override;
    bool canPop() const override;
    void goKeeping(QString name, std::any argument, std::vector<KeptPage> kept) override;
    void goKeepingAll(QString name, std::any argument = {}) override;
    bool returnToKept() override;

private:
    AppRouter *target(const QString &operation) const;

    QPointer<QObject> m_owner;
    AppRouter *m_router = nullptr;
};
