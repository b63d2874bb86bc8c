#pragma once

#include <any>
#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <qcoro/qcorotask.h>

#include "core/routes/app_route.h"

// What a push completed with, filled in when it does.
struct PushOutcome {
    bool done = false;
    std::any value;
};

inline QCoro::Task<> capture(QCoro::Task<std::any> task, std::shared_ptr<PushOutcome> outcome) {
    outcome->value = co_await task;
    outcome->done = true;
}

inline std::shared_ptr<PushOutcome> track(QCoro::Task<std::any> task) {
    auto outcome = std::make_shared<PushOutcome>();
    capture(std::move(task), outcome);
    return outcome;
}

// A route whose page is a label named after it.
inline AppRoute labelRoute(const QString &name) {
    return {name, name, [name](state::Container &, const RouteRequest &) -> QWidget * {
                auto *label = new QLabel(name);
                label->setObjectName(name);
                label->setAutoFillBackground(true);
                return label;
            }};
}

// A route whose page is a `Screen` built on the route's container.
template <class Screen> AppRoute screenRoute(const QString &name) {
    return {name, name, [](state::Container &c, const RouteRequest &) -> QWidget * { return new Screen(c); }};
}

// Runs the deleteLater calls made so far.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
