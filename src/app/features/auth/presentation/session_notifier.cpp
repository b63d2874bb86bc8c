#include "features/auth/presentation/session_notifier.h"

#include "core/utils/logger.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/data/auth_repository.h"

// The repository and the local store are read, not watched: the session is
// built once per run and never rebuilt.
SessionState SessionNotifier::build() {
    // A token that came after the start went on without it signs the stored
    // session in, unless someone signed in meanwhile.
    ref().read(sessionTokenCopyProvider)->onLateSession = [this, alive = lifetime()] {
        if (!alive || state().authData) return;
        if (std::optional<AuthData> stored = getSession()) startSession(std::move(*stored));
    };
    return SessionState{getSession()};
}

std::optional<AuthData> SessionNotifier::getSession() {
    try {
        return ref().read(authRepositoryProvider)->getSession();
    } catch (const std::exception &) {
        Logger::e(QStringLiteral("The stored session could not be read; starting signed out"));
        return std::nullopt;
    }
}

void SessionNotifier::startSession(AuthData authData) { setState(state().copyWithAuthData(std::move(authData))); }

QCoro::Task<void> SessionNotifier::logout() {
    // The session this logout ends. Its answer may come after a sign-in
    // made meanwhile (the logout after a password change runs in the
    // background); it must not sign that newer session out.
    const std::optional<QString> ended =
        state().authData ? std::optional<QString>(state().authData->token) : std::nullopt;
    setState(state().copyWithLogoutState(state::AsyncValue<state::Unit>::loading()));
    const auto alive = lifetime();
    std::shared_ptr<AuthRepository> repository;
    try {
        repository = ref().read(authRepositoryProvider);
    } catch (...) {
        setState(state().copyWithLogoutState(state::AsyncValue<state::Unit>::error(std::current_exception())));
        co_return;
    }
    const auto outcome = co_await state::guardVoid(repository->logout());
    if (!alive) co_return;
    const auto &current = state().authData;
    const bool stillCurrent = current ? std::optional<QString>(current->token) == ended : !ended;
    if (outcome.hasError() || !stillCurrent) {
        setState(state().copyWithLogoutState(outcome));
    } else {
        setState(SessionState{std::nullopt, outcome});
    }
}

QCoro::Task<void> SessionNotifier::clearSessionData() {
    setState(state().copyWithAuthData(std::nullopt));
    try {
        auto local = ref().read(authLocalProvider);
        co_await local->clearSession();
    } catch (...) {
        // Signed out in memory is what counts; the store is cleared again at
        // the next sign-in or logout.
        Logger::e(QStringLiteral("Could not clear the stored session"));
    }
}

QCoro::Task<void> SessionNotifier::updateCurrentUser(User user) {
    const auto &current = state().authData;
    if (current) setState(state().copyWithAuthData(current->copyWithUser(user)));
    auto repository = ref().read(authRepositoryProvider);
    co_await repository->updateCurrentUser(std::move(user));
}

const state::NotifierProvider<SessionNotifier> sessionNotifierProvider(state::Disposal::KeepAlive);

const state::Provider<std::shared_ptr<EndedSession>> endedSessionProvider(
    [](state::Ref) { return std::make_shared<EndedSession>(); }, state::Disposal::KeepAlive);
