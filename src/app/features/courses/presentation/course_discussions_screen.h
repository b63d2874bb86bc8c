#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course_discussions_args.h"

// Stand-in until its screen is built.
class CourseDiscussionsScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseDiscussionsScreen(state::Container &container, const CourseDiscussionsArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::courseDiscussionsScreenAppBarTitle, QStringLiteral("slug: %1").arg(args.slug), parent) {}
};
