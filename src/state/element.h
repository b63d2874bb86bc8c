#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "state/async_value.h"
#include "state/lifetime.h"
#include "state/subscription.h"

namespace state {

class Container;

enum class Disposal { AutoDispose, KeepAlive };

// Why a provider computes its state: the first time, because it was
// invalidated or refreshed, or because a watched dependency changed.
enum class BuildReason { Initial, Refresh, Reload };

namespace detail {
struct FamilyArgBase {
    virtual ~FamilyArgBase() = default;
    virtual bool equals(const FamilyArgBase &other) const = 0;
};

template <class K>
struct FamilyArg final : FamilyArgBase {
    explicit FamilyArg(K v) : value(std::move(v)) {}
    bool equals(const FamilyArgBase &other) const override {
        auto *o = dynamic_cast<const FamilyArg<K> *>(&other);
        return o && o->value == value;
    }
    K value;
};
} // namespace detail

// Identity of one provider state: the provider (or family) object, and for a
// family member its key, compared by value.
struct ProviderKey {
    const void *origin = nullptr;
    std::shared_ptr<const detail::FamilyArgBase> arg;

    bool operator==(const ProviderKey &other) const {
        if (origin != other.origin) return false;
        if (arg == other.arg) return true;
        return arg && other.arg && arg->equals(*other.arg);
    }
    template <class K>
    const K &argAs() const {
        return static_cast<const detail::FamilyArg<K> &>(*arg).value;
    }
};

// What a provider's build owns; replaced on every rebuild, so that what the
// old build registered (listeners, disposal callbacks, keep-alive links) goes
// with it.
struct Generation {
    Container *container = nullptr;
    std::weak_ptr<ElementBase> element;
    std::uint64_t number = 0;
    LifetimeAnchor anchor;
    std::vector<std::function<void()>> onDispose;
    std::vector<std::function<void()>> onCancel;
    std::vector<std::function<void()>> onResume;
    std::vector<Subscription> dependencies;
    int keepAliveLinks = 0;
};

namespace detail {
struct ListenerEntryBase {
    virtual ~ListenerEntryBase() = default;
    std::uint64_t id = 0;
    bool active = true;
};
template <class S>
struct ListenerEntry final : ListenerEntryBase {
    std::function<void(const S *previous, const S &next)> callback;
};
void reportListenerFailure(const char *what);
} // namespace detail

// The state of one provider inside a container.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(Container &container, ProviderKey key, Disposal disposal);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    const ProviderKey &key() const { return key_; }
    bool isAutoDispose() const { return disposal_ == Disposal::AutoDispose; }
    bool isDisposed() const { return disposed_; }
    Container &container() const { return *container_; }
    std::uint64_t sequence() const { return sequence_; }
    void setSequence(std::uint64_t s) { sequence_ = s; }

    bool hasListeners() const { return !listeners_.empty(); }
    bool hasListener(std::uint64_t id) const;
    void removeListener(std::uint64_t id);

    KeepAliveLink acquireKeepAlive();
    void releaseKeepAlive(std::uint64_t generation);
    bool isKeptAlive() const { return generation_ && generation_->keepAliveLinks > 0; }

    // Called by the container.
    void mount();
    void rebuild(BuildReason reason);
    void dispose();

    std::weak_ptr<Generation> generation() const { return generation_; }
    Lifetime buildLifetime() const;
    // Rethrows the failure of the latest build, if it failed.
    void throwIfBuildFailed() const;

protected:
    std::uint64_t addListenerEntry(std::shared_ptr<detail::ListenerEntryBase> entry);
    template <class F>
    void forEachListener(F &&f) {
        auto snapshot = listeners_;
        for (auto &entry : snapshot) {
            if (entry->active) f(*entry);
        }
    }

    virtual void performBuild(BuildReason reason) = 0;
    virtual void performTeardown() {}
    bool building() const { return building_; }

private:
    void runBuild(BuildReason reason);
    void teardownGeneration();
    void scheduleDisposalCheck();

    Container *container_;
    ProviderKey key_;
    Disposal disposal_;
    std::uint64_t sequence_ = 0;
    std::vector<std::shared_ptr<detail::ListenerEntryBase>> listeners_;
    std::uint64_t nextListenerId_ = 1;
    std::shared_ptr<Generation> generation_;
    std::uint64_t generationCount_ = 0;
    std::exception_ptr buildError_;
    bool cancelled_ = false;
    bool disposed_ = false;
    bool building_ = false;
    std::optional<BuildReason> pendingRebuild_;
};

// An element whose state is a value of S.
template <class S>
class Element : public ElementBase {
public:
    using ElementBase::ElementBase;

    bool hasState() const { return state_.has_value(); }
    const S &state() const {
        throwIfBuildFailed();
        if (!state_) throw std::logic_error("state: a provider was read before its first build ended (a dependency cycle?)");
        return *state_;
    }

    // Publishes a new state; listeners hear of it only when it differs.
    void setState(S next) {
        if (isDisposed()) return;
        if (state_ && detail::valuesEqual(*state_, next)) return;
        std::optional<S> previous = std::move(state_);
        state_ = next;
        forEachListener([&](detail::ListenerEntryBase &entry) {
            auto &typed = static_cast<detail::ListenerEntry<S> &>(entry);
            try {
                typed.callback(previous ? &*previous : nullptr, next);
            } catch (const std::exception &e) {
                detail::reportListenerFailure(e.what());
            } catch (...) {
                detail::reportListenerFailure("unknown exception");
            }
        });
    }

    std::uint64_t addListener(std::function<void(const S *, const S &)> callback) {
        auto entry = std::make_shared<detail::ListenerEntry<S>>();
        entry->callback = std::move(callback);
        return addListenerEntry(std::move(entry));
    }

protected:
    std::optional<S> state_;
};

template <class S>
class ProviderBase;

template <class S, class R>
class Selection;

// Replaces how a provider (or every member of a family) builds, for tests
// and for what the entry sequence injects.
struct Override {
    const void *origin = nullptr;
    std::shared_ptr<const detail::FamilyArgBase> arg; // null: the whole family
    std::function<std::shared_ptr<ElementBase>(Container &, const ProviderKey &)> make;

    bool matches(const ProviderKey &key) const {
        if (origin != key.origin) return false;
        return !arg || (key.arg && arg->equals(*key.arg));
    }
};

// What every provider is: an identity and a way to make its element.
template <class S>
class ProviderBase {
public:
    using State = S;
    virtual ~ProviderBase() = default;

    ProviderKey key() const { return ProviderKey{origin_, arg_}; }
    Disposal disposal() const { return disposal_; }
    virtual std::shared_ptr<Element<S>> createElement(Container &container) const = 0;
    virtual std::shared_ptr<const ProviderBase<S>> clone() const = 0;

    // Listen to or watch one part of the state; fires only when that part
    // changes.
    template <class F>
    Selection<S, std::decay_t<std::invoke_result_t<F, const S &>>> select(F selector) const {
        using R = std::decay_t<std::invoke_result_t<F, const S &>>;
        return Selection<S, R>(clone(), std::function<R(const S &)>(std::move(selector)));
    }

protected:
    explicit ProviderBase(Disposal disposal) : origin_(this), disposal_(disposal) {}
    ProviderBase(const void *origin, std::shared_ptr<const detail::FamilyArgBase> arg, Disposal disposal)
        : origin_(origin), arg_(std::move(arg)), disposal_(disposal) {}
    ProviderBase(const ProviderBase &) = default;
    ProviderBase &operator=(const ProviderBase &) = delete;

    const void *origin_;
    std::shared_ptr<const detail::FamilyArgBase> arg_;
    Disposal disposal_;
};

template <class S, class R>
class Selection {
public:
    Selection(std::shared_ptr<const ProviderBase<S>> source, std::function<R(const S &)> selector)
        : source_(std::move(source)), selector_(std::move(selector)) {}
    const ProviderBase<S> &source() const { return *source_; }
    R apply(const S &state) const { return selector_(state); }

private:
    std::shared_ptr<const ProviderBase<S>> source_;
    std::function<R(const S &)> selector_;
};

} // namespace state
