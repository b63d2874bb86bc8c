#include "features/auth/data/auth_repository.h"

#include "core/api/error_handler.h"

const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](state::Ref ref) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<AuthRepositoryImpl>(ref.watch(authLocalProvider));
    });

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthLocal> local) : m_local(std::move(local)) {}

std::optional<AuthData> AuthRepositoryImpl::getSession() const {
    try {
        return m_local->getSession();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
    auto local = m_local;
    try {
        co_await local->clearSession();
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
