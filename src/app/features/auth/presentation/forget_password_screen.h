#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class ForgetPasswordScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit ForgetPasswordScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Forgotten password"), QString(), parent) {}
};
