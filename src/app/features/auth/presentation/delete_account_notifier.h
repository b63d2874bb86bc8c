#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/models/message.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Deletes the signed-in account. The state is the outcome of the last
// request: the server's answer, or nothing before the first.
class DeleteAccountNotifier : public state::Notifier<state::AsyncValue<std::optional<MessageResponse>>> {
public:
    state::AsyncValue<std::optional<MessageResponse>> build() override {
        return state::AsyncValue<std::optional<MessageResponse>>::data(std::nullopt);
    }

    // The password as typed; it is sent without surrounding white space.
    QCoro::Task<void> deleteAccount(QString password);
};

extern const state::NotifierProvider<DeleteAccountNotifier> deleteAccountNotifierProvider;
