/*
 * Shows the localized review title and a line naming the assignment through StandInScreen, such as
 * "assignment 42".
 */
#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class ReviewAnswersScreen : public StandInScreen {
    Q_OBJECT

public:
    ReviewAnswersScreen(state::Container &container, qint64 assignmentId, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::reviewAnswersScreenAppBarTitle, QStringLiteral("assignment %1").arg(assignmentId),
                        parent) {}
};
