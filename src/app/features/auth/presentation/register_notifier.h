#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/models/message.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// What the registration form hands over, already trimmed where it should be.
struct RegisterForm {
    QString email;
    QString name;
    QString password;
    QString passwordConfirmation;
    QString phone;
    QString phoneKey; // the dialling code as the country list holds it
};

// The registration action: data without a value until the first run, then
// loading and the backend's message or the ErrorHandler of the failure.
class RegisterNotifier : public state::Notifier<state::AsyncValue<std::optional<MessageResponse>>> {
public:
    using Value = state::AsyncValue<std::optional<MessageResponse>>;

    Value build() override { return Value::data(std::nullopt); }

    // Sends the form with the push token (none on the desktop) and the
    // device identifier; reports only through the state.
    QCoro::Task<void> registerAccount(RegisterForm form);
};

extern const state::NotifierProvider<RegisterNotifier> registerNotifierProvider;
