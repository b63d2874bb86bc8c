#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CreateAccountSuccessScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit CreateAccountSuccessScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Account created"), QString(), parent) {}
};
