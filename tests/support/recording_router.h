#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/routes/app_router.h"

namespace norvelanta::test {

// A router that shows nothing and records every navigation, in order, with
// its arguments, for tests of code that navigates through appRouterProvider.
class RecordingRouter final : public AppRouter {
public:
    // A goKeeping records as a Go; goKeepingAll as itself.
    enum class Call { Push, PushReplacement, Go, GoLocation, Pop, GoKeepingAll };

    struct Navigation {
        Call call;
        // The route name, or the location for goLocation; empty for pop.
        QString target;
        // The route's values, or the result a pop was given.
        std::any value;

        // The value as a T, or nullptr when it holds none or another type.
        template <class T> const T *valueAs() const { return std::any_cast<T>(&value); }
    };

    // Completes at once, with the route's entry of pushResults (no value
    // when it has none).
    QCoro::Task<std::any> push(QString name, std::any argument = {}) override;
    void pushReplacement(QString name, std::any argument = {}) override;
    void go(QString name, std::any argument = {}) override;
    void goLocation(const QString &location) override;
    void pop(std::any result = {}) override;
    bool canPop() const override { return poppable; }
    void goKeepingAll(QString name, std::any argument = {}) override;

    // Every navigation so far, oldest first.
    const std::vector<Navigation> &navigations() const { return m_navigations; }
    // Those of one kind, oldest first.
    std::vector<Navigation> calls(Call call) const;
    std::vector<Navigation> pushes() const { return calls(Call::Push); }
    // The targets of one kind of call, oldest first.
    std::vector<QString> targets(Call call) const;
    // The whole sequence in short: "push /a", "go /main", "pop".
    QStringList trail() const;
    // The one push's route and text value ("" when it has none), when exactly
    // one push was made.
    std::optional<std::pair<QString, QString>> onlyPush() const;

    // What canPop() answers.
    bool poppable = false;
    // What a push of a route completes with, by route name ("/sign_in":
    // true for a sign-in that succeeds).
    std::map<QString, std::any> pushResults;
    // Run when a route is pushed, before the push completes: what the page
    // would do meanwhile (a sign-in page starting the session).
    std::map<QString, std::function<void()>> whilePushed;

private:
    std::vector<Navigation> m_navigations;
};

} // namespace norvelanta::test
