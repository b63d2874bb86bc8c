#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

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

    // A page goKeeping keeps: its route name, and a test of its argument
    // (none: any argument).
    struct KeptPage {
        QString name;
        std::function<bool(const std::any &argument)> matches;
    };
    // Shows the named page alone, as go does: it cannot be gone back from.
    // When the bottom of the stack holds the pages of `kept`, in that order,
    // they stay hidden under it, so that returnToKept shows them again
    // without building them anew; every other page goes.
    virtual void goKeeping(QString name, std::any argument, std::vector<KeptPage> kept)
    {
        (void)kept;
        go(std::move(name), std::move(argument));
    }
    // Shows the named page alone over every page of the stack, which stay
    // hidden under it for returnToKept.
    virtual void goKeepingAll(QString name, std::any argument = {}) { go(std::move(name), std::move(argument)); }
    // Takes the page goKeeping showed (and whatever is above it) off the
    // stack, uncovering the pages it kept. False, with nothing changed, when
    // no page stands alone over kept ones.
    virtual bool returnToKept() { return false; }
};

// The one router of the run, kept alive with the container: a RouterHandle
// that forwards to the Navigator widget shown by the root widget.
extern const state::Provider<std::shared_ptr<AppRouter>> appRouterProvider;
