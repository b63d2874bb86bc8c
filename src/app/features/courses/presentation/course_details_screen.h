#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CourseDetailsScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseDetailsScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Course details"), QStringLiteral("slug: %1").arg(slug), parent) {}
};
