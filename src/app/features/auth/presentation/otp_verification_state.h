#pragma once

#include <optional>

#include "core/models/message.h"
#include "state/async_value.h"

// The outcomes of the code screen's two requests, kept apart so that each
// drives its own reaction. Both start as data with nothing in it.
struct OTPVerificationState {
    state::AsyncValue<state::Unit> verificationResult = state::AsyncValue<state::Unit>::data(state::Unit{});
    state::AsyncValue<std::optional<MessageResponse>> resendResult =
        state::AsyncValue<std::optional<MessageResponse>>::data(std::nullopt);

    OTPVerificationState copyWithVerificationResult(state::AsyncValue<state::Unit> value) const;
    OTPVerificationState copyWithResendResult(state::AsyncValue<std::optional<MessageResponse>> value) const;

    bool operator==(const OTPVerificationState &) const = default;
};
