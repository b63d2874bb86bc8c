#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "core/models/message.h"
#include "features/auth/models/auth_params.h"
#include "features/auth/models/auth_response.h"
#include "state/providers.h"

// The account requests. Each completes with the answer it reads or throws
// what the consumer or the reader threw; translating is the repository's job.
class AuthAPI {
public:
    virtual ~AuthAPI() = default;

    virtual QCoro::Task<AuthResponse> login(LoginParams params) = 0;
    virtual QCoro::Task<MessageResponse> registerAccount(RegisterParams params) = 0;
    virtual QCoro::Task<MessageResponse> sendOTP(SendOtpParams params) = 0;
    // The remaining answers are not read: any 2xx is success.
    virtual QCoro::Task<void> verifyOTP(OtpVerificationParams params) = 0;
    virtual QCoro::Task<void> resetPassword(ResetPasswordParams params) = 0;
    virtual QCoro::Task<void> changePassword(ChangePasswordParams params) = 0;
    virtual QCoro::Task<MessageResponse> deleteAccount(DeleteAccountParams params) = 0;
    // An empty POST; the interceptor adds the bearer token of the session.
    virtual QCoro::Task<void> logout() = 0;
    // The same for the session of `token`, whichever session is current:
    // ends one on the server that the app could not keep.
    virtual QCoro::Task<void> logoutSession(QString token) = 0;
};

class AuthAPIImpl final : public AuthAPI {
public:
    explicit AuthAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<AuthResponse> login(LoginParams params) override;
    QCoro::Task<MessageResponse> registerAccount(RegisterParams params) override;
    QCoro::Task<MessageResponse> sendOTP(SendOtpParams params) override;
    QCoro::Task<void> verifyOTP(OtpVerificationParams params) override;
    QCoro::Task<void> resetPassword(ResetPasswordParams params) override;
    QCoro::Task<void> changePassword(ChangePasswordParams params) override;
    QCoro::Task<MessageResponse> deleteAccount(DeleteAccountParams params) override;
    QCoro::Task<void> logout() override;
    QCoro::Task<void> logoutSession(QString token) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

extern const state::Provider<std::shared_ptr<AuthAPI>> authAPIProvider;
