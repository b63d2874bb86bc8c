#pragma once

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AppFilledButton;
class QLabel;

// "/password_updated_successfully": the end of a reset or change of
// password; its one way on is back to the sign-in.
class PasswordUpdatedSuccessfullyScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit PasswordUpdatedSuccessfullyScreen(state::Container &container, QWidget *parent = nullptr);

    AppFilledButton *backToLoginButton() const { return m_backToLogin; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    state::Container &m_container;
    QLabel *m_heading;
    QLabel *m_instruction;
    AppFilledButton *m_backToLogin;
};
