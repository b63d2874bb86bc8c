/*
 * Keeps a provider alive on a timer: losing every listener starts it, and its timeout closes the
 * keep-alive link.
 */
#include "state/cache_for.h"

#include "state/clock_provider.h"

namespace state {

void cacheFor(const Ref &ref, std::chrono::milliseconds duration) {
    auto clock = ref.read(clockProvider);
    auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
    auto timer = std::make_shared<ClockTimer>();
    ref.onDispose([timer] { timer->cancel(); });
    // Assigning to *timer cancels any earlier countdown first.
    ref.onCancel([clock, link, timer, duration] {
        *timer = clock->start(duration, false, [link] { link->close(); });
    });
    ref.onResume([timer] { timer->cancel(); });
}

} // namespace state
