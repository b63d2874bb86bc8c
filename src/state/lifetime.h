#pragma once

#include <memory>

namespace state {

// A weak token that dies with its owner. Coroutines copy one before every
// co_await and check it afterwards, so a resumed coroutine never touches a
// notifier or provider that has been disposed or rebuilt meanwhile.
class Lifetime {
public:
    Lifetime() = default;
    explicit Lifetime(std::weak_ptr<const void> anchor) : anchor_(std::move(anchor)) {}

    bool alive() const { return !anchor_.expired(); }
    explicit operator bool() const { return alive(); }

private:
    std::weak_ptr<const void> anchor_;
};

// Owns the anchor a Lifetime watches; dropping or resetting it ends every
// token handed out so far.
class LifetimeAnchor {
public:
    LifetimeAnchor() : anchor_(std::make_shared<char>(0)) {}
    LifetimeAnchor(const LifetimeAnchor &) = delete;
    LifetimeAnchor &operator=(const LifetimeAnchor &) = delete;

    Lifetime token() const { return Lifetime(std::weak_ptr<const void>(anchor_)); }
    void end() { anchor_.reset(); }
    void renew() { anchor_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<const char> anchor_;
};

} // namespace state
