#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class NotificationsScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit NotificationsScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::notificationsScreenAppBarTitle, QString(), parent) {}
};
