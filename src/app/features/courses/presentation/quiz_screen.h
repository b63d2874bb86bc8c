/*
 * Passes the localized quiz title to StandInScreen along with a summary line: the assignment, the
 * duration in minutes and the start as an ISO date, or "-" without one. An example is "assignment
 * 7, 30 min, from -".
 */
#pragma once

#include <optional>
#include <QDateTime>

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class QuizScreen : public StandInScreen {
    Q_OBJECT

public:
    QuizScreen(state::Container &container, qint64 assignmentId, qint64 duration,
               const std::optional<QDateTime> &startDate, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::quizScreenAppBarTitle,
                        QStringLiteral("assignment %1, %2 min, from %3")
                            .arg(assignmentId)
                            .arg(duration)
                            .arg(startDate ? startDate->toString(Qt::ISODate) : QStringLiteral("-")),
                        parent) {}
};
