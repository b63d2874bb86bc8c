#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class OnboardingScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit OnboardingScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Onboarding"), QString(), parent) {}
};
