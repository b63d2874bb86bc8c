#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class PasswordUpdatedSuccessfullyScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit PasswordUpdatedSuccessfullyScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Password updated"), QString(), parent) {}
};
