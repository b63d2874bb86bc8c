#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>

#include "features/auth/models/session_state.h"
#include "state/notifier.h"
#include "state/providers.h"

// The one source of "signed in" for the whole run.
class SessionNotifier : public state::Notifier<SessionState> {
public:
    SessionState build() override;

    void startSession(AuthData authData);
    // Ends the session current at the call; a session started before the
    // answer comes is left alone. Completes normally; the outcome is in
    // logoutState.
    QCoro::Task<void> logout();
    // Signed out at once, before anything is awaited; never fails.
    QCoro::Task<void> clearSessionData();
    // The user is replaced at once; a storage failure reaches the caller.
    QCoro::Task<void> updateCurrentUser(User user);

    // The stored session, synchronously; none when it cannot be read.
    std::optional<AuthData> getSession();
};

extern const state::NotifierProvider<SessionNotifier> sessionNotifierProvider;

// The account whose session the server ended (its token refused), until the
// next sign-in: the pages open then stay under the sign-in page, and a
// sign-in of the same account goes back to them.
struct EndedSession {
    std::optional<qint64> account;
};

// One for the run, kept with the container.
extern const state::Provider<std::shared_ptr<EndedSession>> endedSessionProvider;
