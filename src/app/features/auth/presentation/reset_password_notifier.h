#pragma once

#include <QCoroTask>
#include <QString>

#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Sets a new password for an address whose code was checked before. The
// state is the outcome of the last reset.
class ResetPasswordNotifier : public state::Notifier<state::AsyncValue<state::Unit>> {
public:
    state::AsyncValue<state::Unit> build() override { return state::AsyncValue<state::Unit>::data(state::Unit{}); }

    // All three as typed; the request carries nothing else.
    QCoro::Task<void> resetPassword(QString email, QString password, QString passwordConfirmation);
};

extern const state::NotifierProvider<ResetPasswordNotifier> resetPasswordNotifierProvider;
