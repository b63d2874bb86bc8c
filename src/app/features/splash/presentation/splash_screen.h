#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class SplashScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit SplashScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Splash"), QString(), parent) {}
};
