#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/models/message.h"
#include "features/auth/data/auth_api.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/models/auth_data.h"
#include "features/auth/models/auth_params.h"
#include "features/auth/models/auth_response.h"
#include "features/auth/models/user.h"
#include "state/providers.h"

// The account data layer: the account requests and the local session.
// Every operation fails with ErrorHandler only.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // The session is stored before this returns; an answer that cannot be
    // read stores nothing.
    virtual QCoro::Task<AuthResponse> login(LoginParams params) = 0;
    virtual QCoro::Task<MessageResponse> registerAccount(RegisterParams params) = 0;
    virtual QCoro::Task<MessageResponse> sendOTP(SendOtpParams params) = 0;
    virtual QCoro::Task<void> verifyOTP(OtpVerificationParams params) = 0;
    virtual QCoro::Task<void> resetPassword(ResetPasswordParams params) = 0;
    virtual QCoro::Task<void> changePassword(ChangePasswordParams params) = 0;
    // Leaves the session alone: the caller clears it.
    virtual QCoro::Task<MessageResponse> deleteAccount(DeleteAccountParams params) = 0;
    // Synchronous; a stored record that cannot be read fails with code -7.
    virtual std::optional<AuthData> getSession() const = 0;
    // Ends the session stored when it was called. Storage is cleared only
    // when the server agreed, and only while that session is still the
    // stored one: a sign-in made meanwhile survives a late answer.
    virtual QCoro::Task<void> logout() = 0;
    virtual QCoro::Task<void> updateCurrentUser(User user) = 0;
};

class AuthRepositoryImpl final : public AuthRepository {
public:
    // Gives the account requests as they are at the moment of a call.
    using ApiSource = std::function<std::shared_ptr<AuthAPI>()>;

    AuthRepositoryImpl(ApiSource api, std::shared_ptr<AuthLocal> local);

    QCoro::Task<AuthResponse> login(LoginParams params) override;
    QCoro::Task<MessageResponse> registerAccount(RegisterParams params) override;
    QCoro::Task<MessageResponse> sendOTP(SendOtpParams params) override;
    QCoro::Task<void> verifyOTP(OtpVerificationParams params) override;
    QCoro::Task<void> resetPassword(ResetPasswordParams params) override;
    QCoro::Task<void> changePassword(ChangePasswordParams params) override;
    QCoro::Task<MessageResponse> deleteAccount(DeleteAccountParams params) override;
    std::optional<AuthData> getSession() const override;
    QCoro::Task<void> logout() override;
    QCoro::Task<void> updateCurrentUser(User user) override;

private:
    ApiSource m_api;
    std::shared_ptr<AuthLocal> m_local;
};

extern const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
