/*
 * Sends each account request through a shared BaseConsumer to a fixed path under /api/v1, with the
 * params' JSON as the body. Where a result is returned, it is parsed from the answer's data. The
 * provider builds the implementation from the consumer provider. Most requests are POSTs; the
 * password change uses PUT and the account deletion DELETE with a body.
 */
#include "features/auth/data/auth_api.h"

#include "core/providers/api_providers.h"

namespace {

const QString kLogin = QStringLiteral("/api/v1/login");
const QString kRegister = QStringLiteral("/api/v1/register");
const QString kSendCode = QStringLiteral("/api/v1/send/code");
const QString kVerifyCode = QStringLiteral("/api/v1/verify-code");
const QString kResetPassword = QStringLiteral("/api/v1/reset/password");
const QString kUpdatePassword = QStringLiteral("/api/v1/profile/update-password");
const QString kDeleteAccount = QStringLiteral("/api/v1/profile/delete-account");
const QString kLogout = QStringLiteral("/api/v1/profile/logout");

} // namespace

const state::Provider<std::shared_ptr<AuthAPI>> authAPIProvider([](state::Ref ref) -> std::shared_ptr<AuthAPI> {
    return std::make_shared<AuthAPIImpl>(ref.watch(consumerProvider));
});

AuthAPIImpl::AuthAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

// Each call takes its own reference to the consumer first, so that the answer
// is read even if this object is gone by then.
QCoro::Task<AuthResponse> AuthAPIImpl::login(LoginParams params) {
    auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->post(kLogin, params.toJson());
    // Whatever fromJson throws on a malformed answer comes out here, after the request itself went
    // through.
    co_return AuthResponse::fromJson(response.data);
}

QCoro::Task<MessageResponse> AuthAPIImpl::registerAccount(RegisterParams params) {
    auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->post(kRegister, params.toJson());
    co_return MessageResponse::fromJson(response.data);
}

QCoro::Task<MessageResponse> AuthAPIImpl::sendOTP(SendOtpParams params) {
    auto consumer = m_consumer;
    const HttpResponse response = co_await consumer->post(kSendCode, params.toJson());
    co_return MessageResponse::fromJson(response.data);
}

QCoro::Task<void> AuthAPIImpl::verifyOTP(OtpVerificationParams params) {
    auto consumer = m_consumer;
    // The answer is awaited and dropped; only a throw makes the call fail.
    co_await consumer->post(kVerifyCode, params.toJson());
}

QCoro::Task<void> AuthAPIImpl::resetPassword(ResetPasswordParams params) {
    auto consumer = m_consumer;
    co_await consumer->post(kResetPassword, params.toJson());
}

QCoro::Task<void> AuthAPIImpl::changePassword(ChangePasswordParams params) {
    auto consumer = m_consumer;
    co_await consumer->put(kUpdatePassword, params.toJson());
}

QCoro::Task<MessageResponse> AuthAPIImpl::deleteAccount(DeleteAccountParams params) {
    auto consumer = m_consumer;
    // A DELETE that carries a JSON body, and whose message, unlike those of the other calls that
    // end with a body, is read.
    const HttpResponse response = co_await consumer->del(kDeleteAccount, params.toJson());
    co_return MessageResponse::fromJson(response.data);
}

QCoro::Task<void> AuthAPIImpl::logout() {
    auto consumer = m_consumer;
    co_await consumer->post(kLogout);
}

QCoro::Task<void> AuthAPIImpl::logoutSession(QString token) {
    auto consumer = m_consumer;
    // Built from the given token rather than left to the interceptor: a token abc gives the value
    // "Bearer abc".
    const RequestHeaders headers{{QByteArrayLiteral("authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()}};
    QCoro::Task<HttpResponse> posting = consumer->post(kLogout, {}, headers);
    // Awaiting the moved task waits for the POST to finish; its response is dropped.
    co_await std::move(posting);
}
