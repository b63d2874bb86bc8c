/*
 * Builds modified copies of the state: each helper copies the whole struct and replaces one
 * result, leaving the other request's outcome as it was.
 */
#include "features/auth/presentation/otp_verification_state.h"

OTPVerificationState OTPVerificationState::copyWithVerificationResult(state::AsyncValue<state::Unit> value) const {
    OTPVerificationState copy = *this;
    copy.verificationResult = std::move(value);
    return copy;
}

OTPVerificationState
OTPVerificationState::copyWithResendResult(state::AsyncValue<std::optional<MessageResponse>> value) const {
    OTPVerificationState copy = *this;
    copy.resendResult = std::move(value);
    return copy;
}
