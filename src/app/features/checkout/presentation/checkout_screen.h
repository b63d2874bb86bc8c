#pragma once

#include <memory>

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course.h"

// Stand-in until its screen is built.
class CheckoutScreen : public StandInScreen {
    Q_OBJECT

public:
    CheckoutScreen(state::Container &container, const std::shared_ptr<const Course> &course, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::checkoutScreenAppBarTitle,
                        course ? QStringLiteral("%1 (%2), %3").arg(course->name, course->slug, course->instructor.name)
                               : QString(),
                        parent) {}
};
