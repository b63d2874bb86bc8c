#pragma once

#include <optional>
#include <QDateTime>

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class QuizScreen : public StandInScreen {
    Q_OBJECT

public:
    QuizScreen(state::Container &container, qint64 assignmentId, qint64 duration,
               const std::optional<QDateTime> &startDate, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Quiz"),
                        QStringLiteral("assignment %1, %2 min, from %3")
                            .arg(assignmentId)
                            .arg(duration)
                            .arg(startDate ? startDate->toString(Qt::ISODate) : QStringLiteral("-")),
                        parent) {}
};
