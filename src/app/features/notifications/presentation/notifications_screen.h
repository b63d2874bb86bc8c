#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class NotificationsScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit NotificationsScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Notifications"), QString(), parent) {}
};
