#pragma once

#include <QString>

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppTextButton;
class AppTextFormField;
class QLabel;

// "/forget_password": asks for a reset code for the typed address, then
// opens the code screen for it.
class ForgetPasswordScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit ForgetPasswordScreen(state::Container &container, QWidget *parent = nullptr);

    // The address typed so far, untrimmed.
    QString email() const { return m_email; }
    AppTextFormField *emailField() const { return m_emailField; }
    AppFilledButton *sendCodeButton() const { return m_sendCode; }
    AppTextButton *backToLoginButton() const { return m_backToLogin; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void sendCode();
    void onSent(const QString &message);

    state::Container &m_container;
    QString m_email;
    QLabel *m_title;
    QLabel *m_heading;
    QLabel *m_instruction;
    QLabel *m_remember;
    AppTextFormField *m_emailField;
    AppFilledButton *m_sendCode;
    AppTextButton *m_backToLogin;
    state::Subscription m_listener;
};
