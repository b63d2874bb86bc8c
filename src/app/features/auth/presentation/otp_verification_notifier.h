#pragma once

#include <QCoroTask>
#include <QString>

#include "features/auth/presentation/otp_verification_state.h"
#include "state/notifier.h"
#include "state/providers.h"

// The code screen's check and resend. Both report only through the state,
// each on its own field; neither touches the other's.
class OTPVerificationNotifier : public state::Notifier<OTPVerificationState> {
public:
    OTPVerificationState build() override { return {}; }

    QCoro::Task<void> verifyOTP(QString email, QString code);
    QCoro::Task<void> sendOTP(QString email);
};

// Lives while the code screen listens to it.
extern const state::NotifierProvider<OTPVerificationNotifier> oTPVerificationNotifierProvider;
