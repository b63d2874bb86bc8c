#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QCoroTask>

#include "state/async_value.h"
#include "state/container.h"
#include "state/notifier.h"

// What sends one thing to the server and shows how it went: data without a
// value until the first send, then loading and the answer or the failure.
template <class T>
class PostNotifier : public state::Notifier<state::AsyncValue<std::optional<T>>> {
public:
    using Value = state::AsyncValue<std::optional<T>>;

    Value build() override { return Value::data(std::nullopt); }

protected:
    // Loading, then the outcome of `call`, which runs on `owner` (held
    // until it ends). True when it succeeded and this notifier still lives.
    template <class Owner>
    QCoro::Task<bool> post(std::shared_ptr<Owner> owner, QCoro::Task<T> call)
    {
        const state::Lifetime alive = this->lifetime();
        this->setState(Value::loading());
        // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
        QCoro::Task<std::optional<T>> answer = held(std::move(owner), std::move(call));
        const Value outcome = co_await Value::guard(std::move(answer));
        if (!alive)
            co_return false;
        this->setState(outcome);
        co_return outcome.isData();
    }

    // A list nobody shows is not created just to be reloaded.
    template <class P>
    void refreshIfShown(const P &list)
    {
        state::Container &container = this->ref().container();
        if (container.exists(list))
            container.notifier(list).refresh();
    }

private:
    template <class Owner>
    static QCoro::Task<std::optional<T>> held(std::shared_ptr<Owner> owner, QCoro::Task<T> call)
    {
        (void)owner;  // kept alive while the call runs
        T value = co_await std::move(call);
        co_return std::optional<T>(std::move(value));
    }
};
