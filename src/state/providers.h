/*
 * Three element kinds turn a provider's recipe into published state: ValueElement calls a
 * synchronous function, FutureElement publishes loading and then settles the outcome of a
 * coroutine, and NotifierElement makes a fresh notifier on every build and publishes what it
 * builds. The provider classes are copyable descriptions that create the matching element for a
 * container, and each can produce an Override that swaps the element's recipe while keeping the
 * provider's origin, family argument and disposal. A family turns a key into a provider whose
 * origin is the family object and whose argument wraps the key, so equal keys reach one state.
 * Every build hands its recipe a Ref made from the element's current generation.
 */
#pragma once

#include <functional>
#include <memory>

#include "state/notifier.h"

namespace state {

// ---- element kinds -------------------------------------------------------

template <class T>
class ValueElement final : public Element<T> {
public:
    ValueElement(Container &c, ProviderKey key, Disposal d, std::function<T(Ref)> build)
        : Element<T>(c, std::move(key), d), build_(std::move(build)) {}

protected:
    // The build function runs synchronously on each build and its return value is published as is;
    // an exception thrown by build_ propagates out of performBuild.
    void performBuild(BuildReason) override { this->setState(build_(Ref(this->generation()))); }

private:
    std::function<T(Ref)> build_;
};

template <class T>
class FutureElement final : public Element<AsyncValue<T>> {
public:
    FutureElement(Container &c, ProviderKey key, Disposal d, std::function<QCoro::Task<T>(Ref)> build)
        : Element<AsyncValue<T>>(c, std::move(key), d), build_(std::move(build)) {}

protected:
    void performBuild(BuildReason reason) override {
        auto loading = AsyncValue<T>::loading();
        // Only a rebuild of an element that already has a state carries the previous value into
        // loading; the second argument separates Refresh (invalidateSelf) from other reasons such
        // as the Reload that Ref::watch triggers. Example: an element holding data 5 that is
        // refreshed publishes loading that still carries 5.
        if (this->state_ && reason != BuildReason::Initial)
            loading = loading.copyWithPrevious(*this->state_, reason == BuildReason::Refresh);
        this->setState(loading);
        // Held weakly so the pending coroutine does not keep the element alive; settle locks it
        // only once the task has ended.
        std::weak_ptr<ElementBase> self = this->weak_from_this();
        try {
            // settle is started and not awaited. This try only catches build_ throwing before it
            // returns a task; an exception inside the task is left to guard within settle.
            settle(std::move(self), this->buildLifetime(), build_(Ref(this->generation())));
        } catch (...) {
            // The synchronous failure becomes an error that still carries the loading state just
            // published, so a value from before the rebuild survives.
            this->setState(AsyncValue<T>::error(std::current_exception()).copyWithPrevious(*this->state_));
        }
    }

private:
    // A result that arrives after this build was replaced or disposed is
    // dropped.
    static QCoro::Task<> settle(std::weak_ptr<ElementBase> weak, Lifetime alive, QCoro::Task<T> task) {
        auto outcome = co_await AsyncValue<T>::guard(std::move(task));
        // Two separate checks: the lifetime ends when this build is replaced while the element
        // lives on, and the weak lock below fails when the element itself is gone.
        if (!alive) co_return;
        auto element = weak.lock();
        if (!element) co_return;
        // The weak pointer came from a FutureElement, so the downcast holds.
        auto *self = static_cast<FutureElement *>(element.get());
        self->setState(self->state_ ? outcome.copyWithPrevious(*self->state_) : outcome);
    }

    std::function<QCoro::Task<T>(Ref)> build_;
};

template <class N>
class NotifierElement final : public Element<typename N::State> {
public:
    using S = typename N::State;
    NotifierElement(Container &c, ProviderKey key, Disposal d, std::function<std::unique_ptr<N>()> factory)
        : Element<S>(c, std::move(key), d), factory_(std::move(factory)) {}

    // A failed build is reported first; a null notifier_ (before the first build or after
    // teardown) then throws StateDisposedError.
    N &notifier() {
        this->throwIfBuildFailed();
        if (!notifier_) throw StateDisposedError();
        return *notifier_;
    }

protected:
    void performBuild(BuildReason reason) override {
        // Assigning destroys the previous notifier, whose LifetimeAnchor then ends every token it
        // handed out, so coroutines of the old notifier stop at their next lifetime check.
        notifier_ = factory_();
        Notifier<S> &base = *notifier_;
        // Attached before build() so that ref() and setState work inside build.
        base.attach(this, Ref(this->generation()));
        S first = base.build();
        if constexpr (IsAsyncValue<S>::value) {
            // Only for AsyncValue states: a loading first state inherits the previous value on a
            // rebuild, as FutureElement does.
            if (first.isLoading() && this->state_ && reason != BuildReason::Initial)
                first = first.copyWithPrevious(*this->state_, reason == BuildReason::Refresh);
        }
        this->setState(std::move(first));
        // Called after the first state is published; for AsyncNotifier this is where buildAsync
        // starts.
        base.didBuild();
    }
    // After teardown notifier() throws and the old notifier's lifetime tokens expire.
    void performTeardown() override { notifier_.reset(); }

private:
    std::function<std::unique_ptr<N>()> factory_;
    std::unique_ptr<N> notifier_;
};

// ---- providers -----------------------------------------------------------

// Provides a value computed from other providers: a service, a repository.
template <class T>
class Provider final : public ProviderBase<T> {
public:
    using Build = std::function<T(Ref)>;

    explicit Provider(Build build, Disposal disposal = Disposal::AutoDispose)
        : ProviderBase<T>(disposal), build_(std::move(build)) {}
    // Used by families: origin is the family object and arg the wrapped key.
    Provider(const void *origin, std::shared_ptr<const detail::FamilyArgBase> arg, Disposal disposal, Build build)
        : ProviderBase<T>(origin, std::move(arg), disposal), build_(std::move(build)) {}
    Provider(const Provider &) = default;

    std::shared_ptr<Element<T>> createElement(Container &c) const override {
        return std::make_shared<ValueElement<T>>(c, this->key(), this->disposal_, build_);
    }
    std::shared_ptr<const ProviderBase<T>> clone() const override { return std::make_shared<Provider>(*this); }

    // Capturing origin_ and arg_ makes the override target exactly this provider, for a family
    // member only its key; the container supplies the ProviderKey when it builds.
    Override overrideWith(Build build) const {
        auto disposal = this->disposal_;
        return Override{this->origin_, this->arg_,
                        [build = std::move(build), disposal](Container &c, const ProviderKey &key) {
                            return std::make_shared<ValueElement<T>>(c, key, disposal, build);
                        }};
    }
    Override overrideWithValue(T value) const {
        // The value is copied into the lambda and every build returns that same copy.
        return overrideWith([value](Ref) { return value; });
    }

private:
    Build build_;
};

// Provides the outcome of an asynchronous computation as an AsyncValue.
template <class T>
class FutureProvider final : public ProviderBase<AsyncValue<T>> {
public:
    using Build = std::function<QCoro::Task<T>(Ref)>;

    explicit FutureProvider(Build build, Disposal disposal = Disposal::AutoDispose)
        : ProviderBase<AsyncValue<T>>(disposal), build_(std::move(build)) {}
    FutureProvider(const void *origin, std::shared_ptr<const detail::FamilyArgBase> arg, Disposal disposal,
                   Build build)
        : ProviderBase<AsyncValue<T>>(origin, std::move(arg), disposal), build_(std::move(build)) {}
    FutureProvider(const FutureProvider &) = default;

    std::shared_ptr<Element<AsyncValue<T>>> createElement(Container &c) const override {
        // Every element gets its own copy of build_.
        return std::make_shared<FutureElement<T>>(c, this->key(), this->disposal_, build_);
    }
    std::shared_ptr<const ProviderBase<AsyncValue<T>>> clone() const override {
        return std::make_shared<FutureProvider>(*this);
    }

    // Same shape as Provider::overrideWith, but the replacement elements are FutureElements, so
    // they get the loading-then-outcome handling.
    Override overrideWith(Build build) const {
        auto disposal = this->disposal_;
        return Override{this->origin_, this->arg_,
                        [build = std::move(build), disposal](Container &c, const ProviderKey &key) {
                            return std::make_shared<FutureElement<T>>(c, key, disposal, build);
                        }};
    }

private:
    Build build_;
};

// Provides a notifier and its state. read() and listen() see the state;
// Container::notifier() reaches the notifier's operations.
template <class N>
class NotifierProvider final : public ProviderBase<typename N::State> {
public:
    using NotifierType = N;
    using S = typename N::State;
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(Disposal disposal = Disposal::AutoDispose)
        : NotifierProvider([] { return std::make_unique<N>(); }, disposal) {}
    explicit NotifierProvider(Factory factory, Disposal disposal = Disposal::AutoDispose)
        : ProviderBase<S>(disposal), factory_(std::move(factory)) {}
    NotifierProvider(const void *origin, std::shared_ptr<const detail::FamilyArgBase> arg, Disposal disposal,
                     Factory factory)
        : ProviderBase<S>(origin, std::move(arg), disposal), factory_(std::move(factory)) {}
    NotifierProvider(const NotifierProvider &) = default;

    std::shared_ptr<Element<S>> createElement(Container &c) const override {
        return std::make_shared<NotifierElement<N>>(c, this->key(), this->disposal_, factory_);
    }
    std::shared_ptr<const ProviderBase<S>> clone() const override { return std::make_shared<NotifierProvider>(*this); }

    // Both createElement and every overrideWith of this provider make a NotifierElement<N>, which
    // is what the downcast relies on.
    N &notifierOf(Element<S> &element) const { return static_cast<NotifierElement<N> &>(element).notifier(); }

    // The factory may make a subclass of N (a fake for tests).
    Override overrideWith(Factory factory) const {
        auto disposal = this->disposal_;
        return Override{this->origin_, this->arg_,
                        [factory = std::move(factory), disposal](Container &c, const ProviderKey &key) {
                            return std::make_shared<NotifierElement<N>>(c, key, disposal, factory);
                        }};
    }

private:
    Factory factory_;
};

// ---- families --------------------------------------------------------------
// A family gives one provider per key; equal keys (operator==) share one state.

template <class K, class T>
class ProviderFamily {
public:
    using Build = std::function<T(Ref, const K &)>;
    explicit ProviderFamily(Build build, Disposal disposal = Disposal::AutoDispose)
        : build_(std::move(build)), disposal_(disposal) {}
    // The family's address is the origin of every provider it makes, so a copy would be a separate
    // family with separate state.
    ProviderFamily(const ProviderFamily &) = delete;

    // Each call builds a new Provider object; identity comes from the family address and the key,
    // so two calls with equal keys share one state.
    Provider<T> operator()(K key) const {
        auto arg = std::make_shared<const detail::FamilyArg<K>>(key);
        // The lambda holds copies of build_ and the key, so the provider stays valid on its own.
        return Provider<T>(this, arg, disposal_, [build = build_, key](Ref ref) { return build(ref, key); });
    }
    Override overrideWith(Build build) const {
        auto disposal = disposal_;
        // A null argument makes the override cover every key of the family; the key is read back
        // from the ProviderKey each time an element is made.
        return Override{this, nullptr, [build = std::move(build), disposal](Container &c, const ProviderKey &key) {
                            K k = key.argAs<K>();
                            return std::make_shared<ValueElement<T>>(
                                c, key, disposal, [build, k](Ref ref) { return build(ref, k); });
                        }};
    }

private:
    Build build_;
    Disposal disposal_;
};

template <class K, class T>
class FutureProviderFamily {
public:
    using Build = std::function<QCoro::Task<T>(Ref, K)>;
    explicit FutureProviderFamily(Build build, Disposal disposal = Disposal::AutoDispose)
        : build_(std::move(build)), disposal_(disposal) {}
    FutureProviderFamily(const FutureProviderFamily &) = delete;

    FutureProvider<T> operator()(K key) const {
        auto arg = std::make_shared<const detail::FamilyArg<K>>(key);
        return FutureProvider<T>(this, arg, disposal_, [build = build_, key](Ref ref) { return build(ref, key); });
    }
    Override overrideWith(Build build) const {
        auto disposal = disposal_;
        return Override{this, nullptr, [build = std::move(build), disposal](Container &c, const ProviderKey &key) {
                            K k = key.argAs<K>();
                            return std::make_shared<FutureElement<T>>(
                                c, key, disposal, [build, k](Ref ref) { return build(ref, k); });
                        }};
    }

private:
    Build build_;
    Disposal disposal_;
};

template <class K, class N>
class NotifierProviderFamily {
public:
    using Factory = std::function<std::unique_ptr<N>(const K &)>;
    explicit NotifierProviderFamily(Disposal disposal = Disposal::AutoDispose)
        : NotifierProviderFamily([](const K &key) { return std::make_unique<N>(key); }, disposal) {}
    explicit NotifierProviderFamily(Factory factory, Disposal disposal = Disposal::AutoDispose)
        : factory_(std::move(factory)), disposal_(disposal) {}
    NotifierProviderFamily(const NotifierProviderFamily &) = delete;

    NotifierProvider<N> operator()(K key) const {
        auto arg = std::make_shared<const detail::FamilyArg<K>>(key);
        return NotifierProvider<N>(this, arg, disposal_, [factory = factory_, key] { return factory(key); });
    }
    // The replacement factory receives the key recovered through argAs<K>, so a fake notifier can
    // still depend on it.
    Override overrideWith(Factory factory) const {
        auto disposal = disposal_;
        return Override{this, nullptr,
                        [factory = std::move(factory), disposal](Container &c, const ProviderKey &key) {
                            K k = key.argAs<K>();
                            return std::make_shared<NotifierElement<N>>(c, key, disposal,
                                                                        [factory, k] { return factory(k); });
                        }};
    }

private:
    Factory factory_;
    Disposal disposal_;
};

} // namespace state
