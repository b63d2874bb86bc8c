#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class AllCourseCategoriesScreen : public StandInScreen {
    Q_OBJECT

public:
    AllCourseCategoriesScreen(state::Container &container, qint64 sectionId, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("All categories"), QStringLiteral("section %1").arg(sectionId),
                        parent) {}
};
