#pragma once

#include <memory>

#include "state/clock.h"
#include "state/providers.h"

namespace state {

// The clock every timer of the app uses; tests override it with a FakeClock.
extern const Provider<std::shared_ptr<Clock>> clockProvider;

} // namespace state
