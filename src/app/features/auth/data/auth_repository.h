#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>

#include "features/auth/data/auth_local.h"
#include "features/auth/models/auth_data.h"
#include "features/auth/models/user.h"
#include "state/providers.h"

// The account data layer: the session's part of it so far.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // Every operation fails with ErrorHandler only.
    // Synchronous; a stored record that cannot be read fails with code -7.
    virtual std::optional<AuthData> getSession() const = 0;
    // Ends the session; the local session is cleared only when that worked.
    virtual QCoro::Task<void> logout() = 0;
    virtual QCoro::Task<void> updateCurrentUser(User user) = 0;
};

class AuthRepositoryImpl final : public AuthRepository {
public:
    explicit AuthRepositoryImpl(std::shared_ptr<AuthLocal> local);

    std::optional<AuthData> getSession() const override;
    QCoro::Task<void> logout() override;
    QCoro::Task<void> updateCurrentUser(User user) override;

private:
    std::shared_ptr<AuthLocal> m_local;
};

extern const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
