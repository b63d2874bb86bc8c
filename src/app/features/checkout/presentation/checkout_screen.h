#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course.h"

// Stand-in until its screen is built.
class CheckoutScreen : public StandInScreen {
    Q_OBJECT

public:
    CheckoutScreen(state::Container &container, const Course &course, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::checkoutScreenAppBarTitle,
                        QStringLiteral("%1 (%2), %3").arg(course.name, course.slug, course.instructor.name), parent) {}
};
