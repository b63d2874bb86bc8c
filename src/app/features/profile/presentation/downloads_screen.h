#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class DownloadsScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit DownloadsScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::downloadsScreenAppBarTitle, QString(), parent) {}
};
