#pragma once

// The state layer in one include.
#include "state/async_value.h"
#include "state/cache_for.h"
#include "state/clock.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "state/lifetime.h"
#include "state/notifier.h"
#include "state/providers.h"
#include "state/ref.h"
#include "state/subscription.h"
