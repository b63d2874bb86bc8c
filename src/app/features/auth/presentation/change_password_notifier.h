#pragma once

#include <QCoroTask>
#include <QString>

#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Changes the signed-in user's password. The state is the outcome of the
// last change; data before the first.
class ChangePasswordNotifier : public state::Notifier<state::AsyncValue<state::Unit>> {
public:
    state::AsyncValue<state::Unit> build() override { return state::AsyncValue<state::Unit>::data({}); }

    // All three go as typed.
    QCoro::Task<void> changePassword(QString newPassword, QString currentPassword, QString confirmation);
};

extern const state::NotifierProvider<ChangePasswordNotifier> changePasswordNotifierProvider;
