#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class UniversitiesScreen : public StandInScreen {
    Q_OBJECT

public:
    UniversitiesScreen(state::Container &container, qint64 sectionId, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Universities"), QStringLiteral("section %1").arg(sectionId),
                        parent) {}
};
