#include "features/auth/presentation/session_notifier.h"

// Provisional: the session starts signed out and lives in memory only until
// the account store is in place.
SessionState SessionNotifier::build() { return SessionState{}; }

void SessionNotifier::startSession(AuthData authData) {
    auto next = state();
    next.authData = std::move(authData);
    setState(std::move(next));
}

QCoro::Task<void> SessionNotifier::logout() {
    auto next = state();
    next.authData.reset();
    setState(std::move(next));
    co_return;
}

QCoro::Task<void> SessionNotifier::clearSessionData() {
    auto next = state();
    next.authData.reset();
    setState(std::move(next));
    co_return;
}

QCoro::Task<void> SessionNotifier::updateCurrentUser(User user) {
    auto next = state();
    if (next.authData) next.authData->user = std::move(user);
    setState(std::move(next));
    co_return;
}

const state::NotifierProvider<SessionNotifier> sessionNotifierProvider(state::Disposal::KeepAlive);
