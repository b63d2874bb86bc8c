#pragma once

#include "core/routes/stand_in_screen.h"
#include "features/universities/models/education_stages_args.h"

// Stand-in until its screen is built.
class EducationStagesScreen : public StandInScreen {
    Q_OBJECT

public:
    EducationStagesScreen(state::Container &container, const EducationStagesArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, args.collegeName,
                        QStringLiteral("%1 (%2) / %3 (%4)")
                            .arg(args.universityName)
                            .arg(args.universityId)
                            .arg(args.collegeName)
                            .arg(args.collegeId),
                        parent) {}
};
