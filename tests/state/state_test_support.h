#pragma once

#include <memory>

#include "state/state.h"

// Small helpers shared by the state layer's tests.
namespace state_test {

// A container whose clock is a FakeClock the test drives.
struct FakeTime {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Override override() const {
        return state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock));
    }
};

} // namespace state_test
