/*
 * Declares the screen that sets a new password for one address, fixed at construction; the
 * accessors expose its fields and button.
 */
#pragma once

#include <QString>

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppPasswordFormField;
class QLabel;

// "/create_new_password": sets a new password for the address whose code
// was just checked.
class CreateNewPasswordScreen : public ScreenFrame {
    Q_OBJECT

public:
    CreateNewPasswordScreen(state::Container &container, const QString &email, QWidget *parent = nullptr);

    QString email() const { return m_email; }
    AppPasswordFormField *passwordField() const { return m_password; }
    AppPasswordFormField *confirmationField() const { return m_confirmation; }
    AppFilledButton *resetButton() const { return m_reset; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void resetPassword();

    state::Container &m_container;
    // The address given at construction, sent unchanged with the new password.
    QString m_email;
    QLabel *m_title;
    QLabel *m_heading;
    QLabel *m_instruction;
    AppPasswordFormField *m_password;
    AppPasswordFormField *m_confirmation;
    AppFilledButton *m_reset;
    // Holds the notifier subscription for as long as the screen lives.
    state::Subscription m_listener;
};
