#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppPasswordFormField;
class QLabel;

// "/change_password": the signed-in user sets a new password; on success
// the session ends and the password-updated page is all that is left.
class ChangePasswordScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit ChangePasswordScreen(state::Container &container, QWidget *parent = nullptr);

    AppPasswordFormField *currentPasswordField() const { return m_current; }
    AppPasswordFormField *newPasswordField() const { return m_new; }
    AppPasswordFormField *confirmationField() const { return m_confirmation; }
    AppFilledButton *saveButton() const { return m_save; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void save();
    void onChanged();

    state::Container &m_container;
    QLabel *m_title;
    QLabel *m_currentCaption;
    QLabel *m_newCaption;
    QLabel *m_confirmationCaption;
    AppPasswordFormField *m_current;
    AppPasswordFormField *m_new;
    AppPasswordFormField *m_confirmation;
    AppFilledButton *m_save;
    state::Subscription m_listener;
};
