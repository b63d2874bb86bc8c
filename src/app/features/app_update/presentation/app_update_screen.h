#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class AppUpdateScreen : public StandInScreen {
    Q_OBJECT

public:
    AppUpdateScreen(state::Container &container, bool force, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("App update"),
                        force ? QStringLiteral("forced") : QStringLiteral("optional"), parent) {}
};
