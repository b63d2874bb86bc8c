#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "features/auth/models/auth_response.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The outcome of the last sign-in: data with no answer before the first.
using LoginState = state::AsyncValue<std::optional<AuthResponse>>;

// Signs in with the push token and the device identifier; the repository
// stores the session. Reports only through its state; starting the session
// in memory is the screen's step.
class LoginNotifier : public state::Notifier<LoginState> {
public:
    LoginState build() override { return LoginState::data(std::nullopt); }

    // The e-mail and password go as given; the code, when there is one,
    // as given too (the screen trims it).
    QCoro::Task<void> login(QString email, std::optional<QString> instructorCode, QString password);
};

extern const state::NotifierProvider<LoginNotifier> loginNotifierProvider;
