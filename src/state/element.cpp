/*
 * Runs one provider's state through generations: each build gets a fresh Generation holding its
 * callbacks, dependencies and keep-alive count, after the previous one is torn down. Listeners
 * drive the lifecycle: losing the last runs onCancel and asks the container for a disposal check,
 * and the first after that runs onResume. A failed build is stored and rethrown to readers, and a
 * rebuild asked for mid-build waits for the current build to end.
 */
#include "state/element.h"

#include <algorithm>

#include <QtGlobal>

#include "state/container.h"

namespace state {

namespace detail {
void reportListenerFailure(const char *what) {
    qCritical("state: a listener threw: %s", what);
}
} // namespace detail

ElementBase::ElementBase(Container &container, ProviderKey key, Disposal disposal)
    : container_(&container), key_(std::move(key)), disposal_(disposal) {}

ElementBase::~ElementBase() = default;

bool ElementBase::hasListener(std::uint64_t id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [id](const auto &entry) { return entry->id == id; });
}

std::uint64_t ElementBase::addListenerEntry(std::shared_ptr<detail::ListenerEntryBase> entry) {
    entry->id = nextListenerId_++;
    const auto id = entry->id;
    const bool wasEmpty = listeners_.empty();
    listeners_.push_back(std::move(entry));
    // Resumes only after a cancel, so the first listener of a fresh element runs no onResume.
    if (wasEmpty && cancelled_) {
        cancelled_ = false;
        if (auto gen = generation_) {
            auto callbacks = gen->onResume;
            for (auto &callback : callbacks) callback();
        }
    }
    return id;
}

void ElementBase::removeListener(std::uint64_t id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto &entry) { return entry->id == id; });
    if (it == listeners_.end()) return;
    (*it)->active = false;
    listeners_.erase(it);
    if (listeners_.empty() && !disposed_) {
        cancelled_ = true;
        if (auto gen = generation_) {
            auto callbacks = gen->onCancel;
            for (auto &callback : callbacks) callback();
        }
        scheduleDisposalCheck();
    }
}

// Links count per generation and carry its number, so one taken by an old build cannot release the
// current build's count.
KeepAliveLink ElementBase::acquireKeepAlive() {
    if (!generation_) return {};
    ++generation_->keepAliveLinks;
    return KeepAliveLink(weak_from_this(), generation_->number);
}

void ElementBase::releaseKeepAlive(std::uint64_t generation) {
    // A link from a torn-down generation, or a surplus release, changes nothing.
    if (!generation_ || generation_->number != generation || generation_->keepAliveLinks == 0) return;
    if (--generation_->keepAliveLinks == 0) scheduleDisposalCheck();
}

void ElementBase::mount() { runBuild(BuildReason::Initial); }

void ElementBase::rebuild(BuildReason reason) {
    if (disposed_) return;
    if (building_) {
        // Asked again while building (say, by a listener): build once more
        // when this build is done.
        pendingRebuild_ = reason;
        return;
    }
    try {
        runBuild(reason);
    } catch (...) {
        // The failure is kept and rethrown to readers.
    }
}

void ElementBase::runBuild(BuildReason reason) {
    const bool hadLinks = isKeptAlive();
    // Teardown runs the old build's onDispose callbacks before the new build starts.
    teardownGeneration();
    auto gen = std::make_shared<Generation>();
    gen->container = container_;
    gen->element = weak_from_this();
    gen->number = ++generationCount_;
    generation_ = gen;
    buildError_ = nullptr;
    building_ = true;
    try {
        performBuild(reason);
    } catch (...) {
        buildError_ = std::current_exception();
    }
    building_ = false;
    if (pendingRebuild_) {
        auto next = *pendingRebuild_;
        pendingRebuild_.reset();
        // Hands over to the deferred build and returns; only that build's error stays in
        // buildError_, and it is not rethrown from here.
        rebuild(next);
        return;
    }
    // Keep-alive links belong to the build that took them; losing them may
    // make the element disposable.
    if (hadLinks && !isKeptAlive()) scheduleDisposalCheck();
    if (buildError_) std::rethrow_exception(buildError_);
}

void ElementBase::teardownGeneration() {
    // Moved out first, so generation_ is empty while the old build's callbacks run and
    // isKeptAlive() reads false.
    auto gen = std::move(generation_);
    if (!gen) return;
    gen->anchor.end();
    auto callbacks = std::move(gen->onDispose);
    for (auto &callback : callbacks) callback();
    performTeardown();
    gen->dependencies.clear();
    gen->keepAliveLinks = 0;
}

void ElementBase::dispose() {
    if (disposed_) return;
    disposed_ = true;
    teardownGeneration();
    // Marked inactive so a notification loop already walking a snapshot skips them.
    for (auto &entry : listeners_) entry->active = false;
    listeners_.clear();
}

Lifetime ElementBase::buildLifetime() const {
    return generation_ ? generation_->anchor.token() : Lifetime();
}

void ElementBase::throwIfBuildFailed() const {
    if (buildError_) std::rethrow_exception(buildError_);
}

void ElementBase::scheduleDisposalCheck() {
    // KeepAlive elements are never queued for a check.
    if (disposed_ || !isAutoDispose()) return;
    container_->scheduleDisposalCheck(weak_from_this());
}

} // namespace state
