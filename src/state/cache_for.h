#pragma once

#include <chrono>

#include "state/providers.h"

namespace state {

// Called in the build of an auto-disposed provider: keeps it alive for
// `duration` after its last listener went. A listener that comes back in
// time finds the state as it was.
void cacheFor(const Ref &ref, std::chrono::milliseconds duration);

} // namespace state
