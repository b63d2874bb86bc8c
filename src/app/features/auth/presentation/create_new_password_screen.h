#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CreateNewPasswordScreen : public StandInScreen {
    Q_OBJECT

public:
    CreateNewPasswordScreen(state::Container &container, const QString &email, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("New password"), email, parent) {}
};
