/*
 * Move-only handles that empty the moved-from object, so only one handle acts on a given listener
 * id or keep-alive generation. Both hold the element weakly and do nothing once it is gone.
 */
#include "state/subscription.h"

#include "state/element.h"

namespace state {

Subscription::Subscription(Subscription &&other) noexcept
    : element_(std::move(other.element_)), id_(other.id_) {
    other.element_.reset();
}

Subscription &Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        // The handle's own listener is removed before it takes over the other's, so assigning over
        // an active subscription drops its callback.
        reset();
        element_ = std::move(other.element_);
        id_ = other.id_;
        other.element_.reset();
    }
    return *this;
}

Subscription::~Subscription() { reset(); }

void Subscription::reset() {
    if (auto element = element_.lock()) element->removeListener(id_);
    element_.reset();
}

bool Subscription::active() const {
    auto element = element_.lock();
    return element && element->hasListener(id_);
}

KeepAliveLink::KeepAliveLink(KeepAliveLink &&other) noexcept
    : element_(std::move(other.element_)), generation_(other.generation_) {
    other.element_.reset();
}

KeepAliveLink &KeepAliveLink::operator=(KeepAliveLink &&other) noexcept {
    if (this != &other) {
        element_ = std::move(other.element_);
        generation_ = other.generation_;
        other.element_.reset();
    }
    return *this;
}

void KeepAliveLink::close() {
    // Releases the keep-alive for the generation it was opened in; a second close finds element_
    // empty and does nothing.
    if (auto element = element_.lock()) element->releaseKeepAlive(generation_);
    element_.reset();
}

} // namespace state
