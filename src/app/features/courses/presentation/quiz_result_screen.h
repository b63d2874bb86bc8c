/*
 * Builds the quiz result route's screen from StandInScreen, using the localized result title and a
 * line naming the assignment, such as "assignment 42".
 */
#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/quiz_result_args.h"

// Stand-in until its screen is built.
class QuizResultScreen : public StandInScreen {
    Q_OBJECT

public:
    QuizResultScreen(state::Container &container, const QuizResultArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::quizResultScreenAppBarTitle,
                        QStringLiteral("assignment %1").arg(args.assignmentId), parent) {}
};
