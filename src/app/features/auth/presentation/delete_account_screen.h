#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class DeleteAccountScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit DeleteAccountScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Delete account"), QString(), parent) {}
};
