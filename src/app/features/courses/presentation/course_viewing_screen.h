/*
 * Shows the course-viewing title in the app bar and a "slug: …" line for the given slug, passing
 * both to StandInScreen with the container and parent.
 */
#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class CourseViewingScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseViewingScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::courseViewingScreenAppBarTitle, QStringLiteral("slug: %1").arg(slug), parent) {}
};
