/*
 * Every Ref operation goes through live(), which locks the build's Generation and throws
 * StateDisposedError once it has expired; lifetime() alone degrades to an empty token that is
 * never alive instead of throwing.
 */
#include "state/ref.h"

namespace state {

std::shared_ptr<Generation> Ref::live() const {
    auto gen = generation_.lock();
    if (!gen) throw StateDisposedError();
    return gen;
}

Lifetime Ref::lifetime() const {
    auto gen = generation_.lock();
    return gen ? gen->anchor.token() : Lifetime();
}

void Ref::invalidateSelf() const {
    auto gen = live();
    // Rebuilds with Refresh, the reason the elements pass on to copyWithPrevious; nothing happens
    // when the generation lives but the element does not.
    if (auto element = gen->element.lock()) element->rebuild(BuildReason::Refresh);
}

void Ref::onDispose(std::function<void()> callback) const { live()->onDispose.push_back(std::move(callback)); }
void Ref::onCancel(std::function<void()> callback) const { live()->onCancel.push_back(std::move(callback)); }
void Ref::onResume(std::function<void()> callback) const { live()->onResume.push_back(std::move(callback)); }

KeepAliveLink Ref::keepAlive() const {
    auto gen = live();
    auto element = gen->element.lock();
    return element ? element->acquireKeepAlive() : KeepAliveLink();
}

} // namespace state
