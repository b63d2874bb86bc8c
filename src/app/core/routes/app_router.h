#pragma once

#include <any>
#include <memory>

#include <QCoroTask>
#include <QString>

#include "state/providers.h"

// Navigation by route name, as the data layer and services see it. The
// navigator widget implements it; nothing here knows about widgets.
class AppRouter {
public:
    virtual ~AppRouter() = default;

    // Opens the named route above the current page; completes with the value
    // the page was popped with, or an empty value (also when the page was
    // removed without being popped).
    virtual QCoro::Task<std::any> push(QString name, std::any argument = {}) = 0;
    // Replaces the current page.
    virtual void pushReplacement(QString name, std::any argument = {}) = 0;
    // Replaces the whole stack.
    virtual void go(QString name, std::any argument = {}) = 0;
    // Replaces the whole stack by the route of a location: its path and
    // query ("/course?slug=x").
    virtual void goLocation(const QString &location) = 0;
    virtual void pop(std::any result = {}) = 0;
    virtual bool canPop() const = 0;
};

// The one router of the run, kept alive with the container: a RouterHandle
// that forwards to the Navigator widget shown by the root widget.
extern const state::Provider<std::shared_ptr<AppRouter>> appRouterProvider;
