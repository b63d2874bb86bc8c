#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/services/preferences_store.h"
#include "core/services/secure_store.h"
#include "features/auth/models/auth_data.h"
#include "features/auth/models/user.h"
#include "state/clock.h"
#include "state/providers.h"

// The local store of the session: the user record in the preferences under
// "session", the bearer token in the secure store under "session_token".
class AuthLocal {
public:
    virtual ~AuthLocal() = default;

    // Run once by the entry sequence before the root widget: reads both
    // stores, converts an old record that still holds the token, and fills
    // the token copy. Never fails; anything unreadable counts as signed out.
    // A secure store that has not answered within kTokenReadBound (a locked
    // keyring waiting for its password, say) leaves the start signed out
    // with the stored session untouched; when its answer comes later in the
    // run, the token copy is filled and SessionTokenCopy::onLateSession runs.
    virtual QCoro::Task<std::optional<AuthData>> loadSession() = 0;
    // The stored user joined with the token copy; never touches the secure
    // store. Throws JsonReadError for a stored record that cannot be read.
    virtual std::optional<AuthData> getSession() const = 0;
    // The token copy alone: which session is stored, without reading it.
    virtual std::optional<QString> sessionToken() const = 0;
    virtual QCoro::Task<void> saveSession(AuthData authData) = 0;
    virtual QCoro::Task<void> clearSession() = 0;
    // Does nothing while signed out.
    virtual QCoro::Task<void> updateCurrentUser(User user) = 0;
};

// The in-memory copy of the session token, one per container for the whole
// run, so that reading the session never waits for the secure store.
struct SessionTokenCopy {
    std::optional<QString> token;
    // Moved on by every load, save and clear: a token read that comes back
    // after a newer one of these began is dropped.
    quint64 generation = 0;
    // Set by the session's holder: the stored session can be read after all,
    // its token having come after the start went on without it.
    std::function<void()> onLateSession;
    // The start went on without the token of a stored session, the secure
    // store not having answered in time: the learner is told why they are
    // signed out.
    bool awaitedAtStart = false;
};

extern const state::Provider<std::shared_ptr<SessionTokenCopy>> sessionTokenCopyProvider;

// A failed write to the preference store.
class SessionStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AuthLocalImpl final : public AuthLocal {
public:
    // How long the start waits for the secure store.
    static constexpr std::chrono::milliseconds kTokenReadBound{4000};

    // No clock: the real one.
    AuthLocalImpl(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SecureStore> secureStore,
                  std::shared_ptr<SessionTokenCopy> tokenCopy, std::shared_ptr<state::Clock> clock = {});

    QCoro::Task<std::optional<AuthData>> loadSession() override;
    std::optional<AuthData> getSession() const override;
    std::optional<QString> sessionToken() const override;
    QCoro::Task<void> saveSession(AuthData authData) override;
    QCoro::Task<void> clearSession() override;
    QCoro::Task<void> updateCurrentUser(User user) override;

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<SecureStore> m_secureStore;
    std::shared_ptr<SessionTokenCopy> m_tokenCopy;
    std::shared_ptr<state::Clock> m_clock;
};

extern const state::Provider<std::shared_ptr<AuthLocal>> authLocalProvider;
