#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class LandingScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit LandingScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Landing"), QString(), parent) {}
};
