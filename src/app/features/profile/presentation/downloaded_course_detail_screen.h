#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class DownloadedCourseDetailScreen : public StandInScreen {
    Q_OBJECT

public:
    DownloadedCourseDetailScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::downloadedCourseDetailsScreenAppBarTitle, QStringLiteral("slug: %1").arg(slug), parent) {}
};
