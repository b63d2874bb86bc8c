#pragma once

#include <QCoroTask>

#include "features/auth/models/session_state.h"
#include "state/notifier.h"
#include "state/providers.h"

// The one source of "signed in" for the whole run.
class SessionNotifier : public state::Notifier<SessionState> {
public:
    SessionState build() override;

    void startSession(AuthData authData);
    QCoro::Task<void> logout();
    // Signed out at once, before anything is awaited; never fails.
    QCoro::Task<void> clearSessionData();
    QCoro::Task<void> updateCurrentUser(User user);
};

extern const state::NotifierProvider<SessionNotifier> sessionNotifierProvider;
