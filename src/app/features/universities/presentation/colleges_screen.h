#pragma once

#include "core/routes/stand_in_screen.h"
#include "features/universities/models/colleges_screen_args.h"

// Stand-in until its screen is built.
class CollegesScreen : public StandInScreen {
    Q_OBJECT

public:
    CollegesScreen(state::Container &container, const CollegesScreenArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, args.universityName,
                        QStringLiteral("%1 (%2)").arg(args.universityName).arg(args.universityId), parent) {}
};
