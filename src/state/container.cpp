/*
 * Stores elements by provider origin, one list per origin that family members share and that
 * find() searches by key. adopt() numbers and mounts each new element and, when none listens,
 * queues a disposal check; checks run on a queued Qt call and dispose auto-disposed elements left
 * without listeners or keep-alive links.
 */
#include "state/container.h"

#include <algorithm>

#include <QMetaObject>
#include <QObject>

namespace state {

Container::Container(std::vector<Override> overrides)
    : overrides_(std::move(overrides)), poster_(std::make_unique<QObject>()) {}

Container::~Container() {
    // Set first so disposals below queue no checks; resetting the poster drops any check already
    // posted.
    destroying_ = true;
    poster_.reset();
    // Dispose newest first: what was created later may depend on what came
    // before it.
    std::vector<std::shared_ptr<ElementBase>> all;
    for (auto &[origin, list] : elements_) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end(),
              [](const auto &a, const auto &b) { return a->sequence() > b->sequence(); });
    for (auto &element : all) element->dispose();
    elements_.clear();
}

ElementBase *Container::find(const ProviderKey &key) const {
    auto it = elements_.find(key.origin);
    if (it == elements_.end()) return nullptr;
    for (const auto &element : it->second) {
        if (element->key() == key) return element.get();
    }
    return nullptr;
}

// An override for this exact argument wins over a family-wide one; among family-wide ones, the
// first listed wins.
const Override *Container::overrideFor(const ProviderKey &key) const {
    const Override *familyWide = nullptr;
    for (const auto &o : overrides_) {
        if (!o.matches(key)) continue;
        if (o.arg) return &o;
        if (!familyWide) familyWide = &o;
    }
    return familyWide;
}

void Container::adopt(const std::shared_ptr<ElementBase> &element) {
    // Numbered before mount, so elements first read during this build get higher numbers and are
    // disposed before it at shutdown.
    element->setSequence(nextSequence_++);
    elements_[element->key().origin].push_back(element);
    try {
        element->mount();
    } catch (...) {
        // A failed first build leaves no element behind, so the next read tries again.
        remove(element.get());
        element->dispose();
        throw;
    }
    // Read without listeners: it goes again unless someone starts listening.
    if (!element->hasListeners()) scheduleDisposalCheck(element);
}

void Container::remove(ElementBase *element) {
    auto it = elements_.find(element->key().origin);
    if (it == elements_.end()) return;
    std::erase_if(it->second, [element](const auto &e) { return e.get() == element; });
    if (it->second.empty()) elements_.erase(it);
}

void Container::invalidateFamily(const void *family) {
    auto it = elements_.find(family);
    if (it == elements_.end()) return;
    auto members = it->second;
    for (auto &member : members) member->rebuild(BuildReason::Refresh);
}

void Container::scheduleDisposalCheck(std::weak_ptr<ElementBase> element) {
    if (destroying_) return;
    pendingChecks_.push_back(std::move(element));
    if (checkPosted_) return;
    checkPosted_ = true;
    QMetaObject::invokeMethod(poster_.get(), [this] { runDisposalChecks(); }, Qt::QueuedConnection);
}

void Container::runDisposalChecks() {
    checkPosted_ = false;
    // Moved out so checks queued while disposing land in a fresh list and a new post.
    auto pending = std::move(pendingChecks_);
    pendingChecks_.clear();
    for (auto &weak : pending) {
        auto element = weak.lock();
        if (!element || element->isDisposed() || !element->isAutoDispose()) continue;
        if (element->hasListeners() || element->isKeptAlive()) continue;
        // Skips an element that no longer is the one stored under its key.
        if (find(element->key()) != element.get()) continue;
        remove(element.get());
        element->dispose();
    }
}

void Container::flushDisposals() {
    while (!pendingChecks_.empty()) runDisposalChecks();
}

} // namespace state
