#pragma once

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AppFilledButton;

// "/account_created_successfully": the end of a registration, whose only
// way on is to the sign-in screen, with nothing left to go back to.
class CreateAccountSuccessScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit CreateAccountSuccessScreen(state::Container &container, QWidget *parent = nullptr);

    AppFilledButton *backToLoginButton() const { return m_backToLogin; }

private:
    state::Container &m_container;
    AppFilledButton *m_backToLogin;
};
