#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class SignInScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit SignInScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Sign in"), QString(), parent) {}
};
