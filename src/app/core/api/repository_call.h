#pragma once

#include <exception>

#include <QCoroTask>

#include "core/api/error_handler.h"

// Waits for an API call; whatever it throws leaves as ErrorHandler. The task
// holds its own references, so the repository may go meanwhile.
template <class T>
QCoro::Task<T> asErrorHandler(QCoro::Task<T> call)
{
    try {
        co_return co_await std::move(call);
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}
