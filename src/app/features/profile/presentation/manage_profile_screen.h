#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class ManageProfileScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit ManageProfileScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Manage profile"), QString(), parent) {}
};
