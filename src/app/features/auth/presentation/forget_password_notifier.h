#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/models/message.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Asks for a password-reset code. The state is the outcome of the last
// request: the server's answer, or nothing before the first.
class ForgetPasswordNotifier : public state::Notifier<state::AsyncValue<std::optional<MessageResponse>>> {
public:
    state::AsyncValue<std::optional<MessageResponse>> build() override {
        return state::AsyncValue<std::optional<MessageResponse>>::data(std::nullopt);
    }

    // The address goes as given, untrimmed.
    QCoro::Task<void> sendOTP(QString email);
};

extern const state::NotifierProvider<ForgetPasswordNotifier> forgetPasswordNotifierProvider;
