#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class AllCourseCategoriesScreen : public StandInScreen {
    Q_OBJECT

public:
    AllCourseCategoriesScreen(state::Container &container, qint64 sectionId, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::categoriesScreenAppBarTitle, QStringLiteral("section %1").arg(sectionId),
                        parent) {}
};
