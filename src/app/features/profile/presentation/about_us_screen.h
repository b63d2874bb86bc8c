#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class AboutUsScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit AboutUsScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("About us"), QString(), parent) {}
};
