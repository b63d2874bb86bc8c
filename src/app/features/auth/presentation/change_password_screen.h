#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class ChangePasswordScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit ChangePasswordScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Change password"), QString(), parent) {}
};
