#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CreateAccountScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit CreateAccountScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Create account"), QString(), parent) {}
};
