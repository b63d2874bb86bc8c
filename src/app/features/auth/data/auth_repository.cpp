#include "features/auth/data/auth_repository.h"

#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "core/utils/logger.h"

const state::Provider<std::shared_ptr<AuthRepository>>
    authRepositoryProvider([](state::Ref ref) -> std::shared_ptr<AuthRepository> {
        // The API is read at each call, never kept: once the request before
        // it has settled, the consumer's interceptor may be disposed and would
        // refuse a later request of the same operation.
        state::Container *container = &ref.container();
        return std::make_shared<AuthRepositoryImpl>([container] { return container->read(authAPIProvider); },
                                                    ref.watch(authLocalProvider));
    });

AuthRepositoryImpl::AuthRepositoryImpl(ApiSource api, std::shared_ptr<AuthLocal> local)
    : m_api(std::move(api)), m_local(std::move(local)) {}

// The coroutines copy what they use first: the repository may be disposed
// while a request is in flight. The API is read right before each request.

QCoro::Task<AuthResponse> AuthRepositoryImpl::login(LoginParams params) {
    const ApiSource apiSource = m_api;
    auto local = m_local;
    std::exception_ptr failure;
    std::optional<QString> unkept;
    try {
        const auto api = apiSource();
        AuthResponse response = co_await api->login(std::move(params));
        try {
            co_await local->saveSession(response.data);
            co_return response;
        } catch (...) {
            failure = std::current_exception();
            unkept = response.data.token;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (unkept) {
        // The server opened a session this app cannot keep: it must not stay
        // open there, unreachable and unended.
        try {
            const auto api = apiSource();
            QCoro::Task<void> ending = api->logoutSession(*unkept);
            co_await std::move(ending);
        } catch (...) {
            Logger::e(QStringLiteral("Could not end the session that could not be stored"));
        }
    }
    throw ErrorHandler::handle(failure);
}

QCoro::Task<MessageResponse> AuthRepositoryImpl::registerAccount(RegisterParams params) {
    try {
        const auto api = m_api();
        co_return co_await api->registerAccount(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<MessageResponse> AuthRepositoryImpl::sendOTP(SendOtpParams params) {
    try {
        const auto api = m_api();
        co_return co_await api->sendOTP(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::verifyOTP(OtpVerificationParams params) {
    try {
        const auto api = m_api();
        co_await api->verifyOTP(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::resetPassword(ResetPasswordParams params) {
    try {
        const auto api = m_api();
        co_await api->resetPassword(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::changePassword(ChangePasswordParams params) {
    try {
        const auto api = m_api();
        co_await api->changePassword(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<MessageResponse> AuthRepositoryImpl::deleteAccount(DeleteAccountParams params) {
    try {
        const auto api = m_api();
        co_return co_await api->deleteAccount(std::move(params));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

std::optional<AuthData> AuthRepositoryImpl::getSession() const {
    try {
        return m_local->getSession();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
    auto local = m_local;
    std::optional<QString> ended;
    try {
        const auto api = m_api();
        ended = local->sessionToken();
        co_await api->logout();
    } catch (const HttpException &error) {
        // The server no longer knows the session: it is over, as asked.
        const HttpResponse *response = error.response();
        if (response == nullptr || response->statusCode != 401) throw ErrorHandler::handle(std::current_exception());
        Logger::i(QStringLiteral("Logout: the server no longer knew the session; it ends here"));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
    // After a 401 the session has mostly been ended here already (its token
    // gone from the copy); whatever is left of it goes now.
    try {
        if (local->sessionToken() == ended) co_await local->clearSession();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::updateCurrentUser(User user) {
    auto local = m_local;
    try {
        co_await local->updateCurrentUser(std::move(user));
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}
