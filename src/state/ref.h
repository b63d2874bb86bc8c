#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "state/container.h"

namespace state {

class StateDisposedError : public std::logic_error {
public:
    StateDisposedError() : std::logic_error("state: the provider using this reference was disposed") {}
};

// A provider's handle on the container during one build. It is a cheap
// value; after the build it belongs to has been torn down (rebuild or
// disposal) mounted() is false and every other call throws, so a coroutine
// must check mounted() (or a Lifetime) after each co_await.
class Ref {
public:
    Ref() = default;
    explicit Ref(std::weak_ptr<Generation> generation) : generation_(std::move(generation)) {}

    bool mounted() const { return !generation_.expired(); }
    Lifetime lifetime() const;
    Container &container() const { return *live()->container; }

    template <class S>
    S read(const ProviderBase<S> &provider) const {
        return container().read(provider);
    }

    template <class P>
    typename P::NotifierType &notifier(const P &provider) const {
        return container().notifier(provider);
    }

    // Reads the provider and rebuilds this one whenever its state changes.
    template <class S>
    S watch(const ProviderBase<S> &provider) const {
        auto gen = live();
        auto element = gen->element;
        gen->dependencies.push_back(gen->container->listen(provider, [element](const S *, const S &) {
            if (auto e = element.lock()) e->rebuild(BuildReason::Reload);
        }));
        return gen->container->read(provider);
    }

    // Watches one part of a provider's state.
    template <class S, class R>
    R watch(const Selection<S, R> &selection) const {
        auto gen = live();
        auto element = gen->element;
        gen->dependencies.push_back(gen->container->listen(selection, [element](const R *, const R &) {
            if (auto e = element.lock()) e->rebuild(BuildReason::Reload);
        }));
        return selection.apply(gen->container->read(selection.source()));
    }

    // A listener that lives as long as this build.
    template <class S>
    void listen(const ProviderBase<S> &provider,
                std::type_identity_t<std::function<void(const S *, const S &)>> callback,
                bool fireImmediately = false) const {
        auto gen = live();
        gen->dependencies.push_back(gen->container->listen(provider, std::move(callback), fireImmediately));
    }

    template <class S>
    void invalidate(const ProviderBase<S> &provider) const {
        container().invalidate(provider);
    }
    void invalidateSelf() const;

    void onDispose(std::function<void()> callback) const;
    // When the last listener goes, and when one comes back after that.
    void onCancel(std::function<void()> callback) const;
    void onResume(std::function<void()> callback) const;
    KeepAliveLink keepAlive() const;

private:
    std::shared_ptr<Generation> live() const;
    std::weak_ptr<Generation> generation_;
};

} // namespace state
