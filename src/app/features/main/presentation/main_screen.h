#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class MainScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit MainScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Main"), QString(), parent) {}
};
