#pragma once

#include <QString>

#include "core/widgets/screen_frame.h"
#include "features/auth/presentation/otp_args.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class CountdownTimer;
class PinFormField;
class QLabel;

// "/otp": takes the four-digit code sent to args.email, offers a new code
// after the countdown, and after a successful check goes on by args.type.
class OtpVerificationScreen : public ScreenFrame {
    Q_OBJECT

public:
    static constexpr int kCodeLength = 4;
    static constexpr int kResendSeconds = 30;

    OtpVerificationScreen(state::Container &container, const OtpArgs &args, QWidget *parent = nullptr);

    const OtpArgs &args() const { return m_args; }
    // The code typed so far.
    QString code() const { return m_code; }
    PinFormField *pinField() const { return m_pin; }
    CountdownTimer *countdown() const { return m_countdown; }
    AppFilledButton *verifyButton() const { return m_verify; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void verify();
    void resend();
    void onVerified();
    void onResent(const QString &message);

    state::Container &m_container;
    OtpArgs m_args;
    QString m_code;
    QLabel *m_title;
    QLabel *m_message;
    PinFormField *m_pin;
    CountdownTimer *m_countdown;
    AppFilledButton *m_verify;
    state::Subscription m_verificationListener;
    state::Subscription m_resendListener;
};
