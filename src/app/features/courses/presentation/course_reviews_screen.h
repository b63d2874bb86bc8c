#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course_reviews_args.h"

// Stand-in until its screen is built.
class CourseReviewsScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseReviewsScreen(state::Container &container, const CourseReviewsArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::courseReviewsScreenAppBarTitle,
                        QStringLiteral("slug: %1, can write: %2")
                            .arg(args.slug, args.canWriteReview ? QStringLiteral("yes") : QStringLiteral("no")),
                        parent) {}
};
