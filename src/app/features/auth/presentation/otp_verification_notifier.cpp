/*
 * Runs the code check and the code resend against the repository, each writing only its own field
 * of the state. Each sets its field to loading, awaits the request with failures turned into
 * errors, then writes the outcome unless the notifier has been disposed.
 */
#include "features/auth/presentation/otp_verification_notifier.h"

#include "features/auth/data/auth_repository.h"

QCoro::Task<void> OTPVerificationNotifier::verifyOTP(QString email, QString code) {
    // Copies the current state with only the verification field changed, so a resend in progress
    // keeps its value.
    setState(state().copyWithVerificationResult(state::AsyncValue<state::Unit>::loading()));
    const auto alive = lifetime();
    state::AsyncValue<state::Unit> result = state::AsyncValue<state::Unit>::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
        QCoro::Task<void> request = repository->verifyOTP(OtpVerificationParams{code, email});
        result = co_await state::guardVoid(std::move(request));
    } catch (...) {
        result = state::AsyncValue<state::Unit>::error(std::current_exception());
    }
    if (!alive) co_return;
    // The resend may have moved on meanwhile: only this field is replaced.
    setState(state().copyWithVerificationResult(std::move(result)));
}

QCoro::Task<void> OTPVerificationNotifier::sendOTP(QString email) {
    using Result = state::AsyncValue<std::optional<MessageResponse>>;
    // Mirror of the check: the verification field is carried over from the state as it stands,
    // both before and after the await.
    setState(state().copyWithResendResult(Result::loading()));
    const auto alive = lifetime();
    Result result = Result::loading();
    try {
        auto repository = ref().read(authRepositoryProvider);
        QCoro::Task<MessageResponse> request = repository->sendOTP(SendOtpParams{email});
        const auto sent = co_await state::AsyncValue<MessageResponse>::guard(std::move(request));
        result = sent.hasError() ? Result::error(sent.error()) : Result::data(sent.value());
    } catch (...) {
        result = Result::error(std::current_exception());
    }
    if (!alive) co_return;
    setState(state().copyWithResendResult(std::move(result)));
}

const state::NotifierProvider<OTPVerificationNotifier> oTPVerificationNotifierProvider;
