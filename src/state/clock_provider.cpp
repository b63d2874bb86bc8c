/*
 * Defaults to one RealClock, kept alive so every reader shares it.
 */
#include "state/clock_provider.h"

namespace state {

const Provider<std::shared_ptr<Clock>> clockProvider(
    [](Ref) -> std::shared_ptr<Clock> { return std::make_shared<RealClock>(); }, Disposal::KeepAlive);

} // namespace state
