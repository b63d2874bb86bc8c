#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

// What a player request completed with, filled in when it does.
struct RequestOutcome {
    bool done = false;
    bool value = false;
};

inline QCoro::Task<> captureOutcome(QCoro::Task<bool> task, std::shared_ptr<RequestOutcome> outcome) {
    outcome->value = co_await task;
    outcome->done = true;
}

inline std::shared_ptr<RequestOutcome> trackRequest(QCoro::Task<bool> task) {
    auto outcome = std::make_shared<RequestOutcome>();
    captureOutcome(std::move(task), outcome);
    return outcome;
}
