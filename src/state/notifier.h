#pragma once

#include <stdexcept>

#include "state/ref.h"

namespace state {

template <class N>
class NotifierElement;

// Holds a state and the operations that change it. The state is a value:
// a notifier publishes a new one with setState and never changes the one it
// published. A notifier lives for one build of its provider: invalidating
// the provider makes a new notifier, so coroutines of the old one must check
// lifetime() after every co_await.
template <class S>
class Notifier {
public:
    using State = S;
    Notifier() = default;
    Notifier(const Notifier &) = delete;
    Notifier &operator=(const Notifier &) = delete;
    virtual ~Notifier() = default;

    // The first state; ref() is usable here.
    virtual S build() = 0;

    const S &state() const { return element_->state(); }
    Lifetime lifetime() const { return anchor_.token(); }

protected:
    void setState(S next) { element_->setState(std::move(next)); }
    Ref ref() const { return ref_; }

    // Runs after build() has published the first state.
    virtual void didBuild() {}

private:
    template <class N>
    friend class NotifierElement;
    void attach(Element<S> *element, Ref ref) {
        element_ = element;
        ref_ = std::move(ref);
    }

    Element<S> *element_ = nullptr;
    Ref ref_;
    LifetimeAnchor anchor_;
};

// A notifier whose first state is computed asynchronously. build() gives
// loading (with the value before it on a rebuild); the outcome of
// buildAsync() then becomes data or error, unless the notifier is gone.
template <class T>
class AsyncNotifier : public Notifier<AsyncValue<T>> {
public:
    AsyncValue<T> build() final { return AsyncValue<T>::loading(); }

protected:
    virtual QCoro::Task<T> buildAsync() = 0;

    void didBuild() final { settle(this, this->lifetime(), buildAsync()); }

private:
    static QCoro::Task<> settle(AsyncNotifier *self, Lifetime alive, QCoro::Task<T> task) {
        auto outcome = co_await AsyncValue<T>::guard(std::move(task));
        if (!alive) co_return;
        self->setState(outcome.copyWithPrevious(self->state()));
    }
};

} // namespace state
