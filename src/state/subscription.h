#pragma once

#include <cstdint>
#include <memory>

namespace state {

class ElementBase;

// A listener registered on a provider. The listener is removed when this
// object is destroyed or reset, so a callback never outlives its owner.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ElementBase> element, std::uint64_t id)
        : element_(std::move(element)), id_(id) {}
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();

    void reset();
    bool active() const;
    explicit operator bool() const { return active(); }

private:
    std::weak_ptr<ElementBase> element_;
    std::uint64_t id_ = 0;
};

// Holds a provider's state alive while open, whatever its listeners.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    KeepAliveLink(std::weak_ptr<ElementBase> element, std::uint64_t generation)
        : element_(std::move(element)), generation_(generation) {}
    KeepAliveLink(KeepAliveLink &&other) noexcept;
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept;
    KeepAliveLink(const KeepAliveLink &) = delete;
    KeepAliveLink &operator=(const KeepAliveLink &) = delete;
    // Dropping the handle does not close the link; only close() does.
    ~KeepAliveLink() = default;

    void close();

private:
    std::weak_ptr<ElementBase> element_;
    std::uint64_t generation_ = 0;
};

} // namespace state
