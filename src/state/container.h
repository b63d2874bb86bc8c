#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "state/element.h"

class QObject;

namespace state {

// Holds the state of every provider for one run of the app (or one test).
// Providers are constants; what they provide lives here, created on first
// use and, unless kept alive, disposed soon after its last listener goes.
class Container {
public:
    explicit Container(std::vector<Override> overrides = {});
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    template <class S>
    S read(const ProviderBase<S> &provider) {
        return element(provider).state();
    }

    // The notifier of a notifier provider.
    template <class P>
    typename P::NotifierType &notifier(const P &provider) {
        return provider.notifierOf(element(provider));
    }

    template <class S>
    [[nodiscard]] Subscription listen(const ProviderBase<S> &provider,
                                      std::type_identity_t<std::function<void(const S *previous, const S &next)>> callback,
                                      bool fireImmediately = false) {
        auto &el = element(provider);
        auto copy = callback;
        const auto id = el.addListener(std::move(callback));
        Subscription subscription(el.weak_from_this(), id);
        if (fireImmediately) copy(nullptr, el.state());
        return subscription;
    }

    template <class S, class R>
    [[nodiscard]] Subscription listen(const Selection<S, R> &selection,
                                      std::type_identity_t<std::function<void(const R *previous, const R &next)>> callback,
                                      bool fireImmediately = false) {
        auto &el = element(selection.source());
        auto last = std::make_shared<R>(selection.apply(el.state()));
        auto id = el.addListener([selection, last, callback](const S *, const S &next) {
            R current = selection.apply(next);
            if (detail::valuesEqual(*last, current)) return;
            R previous = std::exchange(*last, current);
            callback(&previous, current);
        });
        Subscription subscription(el.weak_from_this(), id);
        if (fireImmediately) callback(nullptr, *last);
        return subscription;
    }

    // Recomputes the provider's state now, if it exists; its listeners keep
    // listening and see a refresh.
    template <class S>
    void invalidate(const ProviderBase<S> &provider) {
        if (auto el = find(provider.key())) el->rebuild(BuildReason::Refresh);
    }

    // Every existing member of a family.
    void invalidateFamily(const void *family);

    template <class S>
    S refresh(const ProviderBase<S> &provider) {
        invalidate(provider);
        return read(provider);
    }

    template <class S>
    bool exists(const ProviderBase<S> &provider) const {
        return find(provider.key()) != nullptr;
    }

    template <class S>
    Element<S> &element(const ProviderBase<S> &provider) {
        const auto key = provider.key();
        if (auto existing = find(key)) return static_cast<Element<S> &>(*existing);
        std::shared_ptr<ElementBase> created;
        if (const Override *o = overrideFor(key)) {
            created = o->make(*this, key);
        } else {
            created = provider.createElement(*this);
        }
        adopt(created);
        return static_cast<Element<S> &>(*created);
    }

    // Runs the disposals that are due now instead of on the next turn of the
    // event loop.
    void flushDisposals();

    void scheduleDisposalCheck(std::weak_ptr<ElementBase> element);

private:
    ElementBase *find(const ProviderKey &key) const;
    const Override *overrideFor(const ProviderKey &key) const;
    void adopt(const std::shared_ptr<ElementBase> &element);
    void remove(ElementBase *element);
    void runDisposalChecks();

    std::vector<Override> overrides_;
    std::unordered_map<const void *, std::vector<std::shared_ptr<ElementBase>>> elements_;
    std::vector<std::weak_ptr<ElementBase>> pendingChecks_;
    std::unique_ptr<QObject> poster_;
    std::uint64_t nextSequence_ = 1;
    bool checkPosted_ = false;
    bool destroying_ = false;
};

} // namespace state
