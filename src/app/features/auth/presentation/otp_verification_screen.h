#pragma once

#include "core/routes/stand_in_screen.h"
#include "features/auth/presentation/otp_args.h"

// Stand-in until its screen is built.
class OtpVerificationScreen : public StandInScreen {
    Q_OBJECT

public:
    OtpVerificationScreen(state::Container &container, const OtpArgs &args, QWidget *parent = nullptr)
        : StandInScreen(
              container, QStringLiteral("Verification code"),
              QStringLiteral("%1 (%2): %3")
                  .arg(args.email,
                       args.type == OtpType::register_ ? QStringLiteral("register") : QStringLiteral("forgetPassword"),
                       args.message),
              parent) {}
};
