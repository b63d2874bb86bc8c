/*
 * Declares a course-list screen that shows a title and one line naming the filters it was opened
 * with: universities, section layout, category, colleges and education stages.
 */
#pragma once

#include <optional>
#include <QList>

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CategoryCoursesScreen : public StandInScreen {
    Q_OBJECT

public:
    // The title fills both the screen's title and the start of the detail line. The five optional
    // filters follow in argument order, each passed through describe, with layoutId labelled as
    // the section.
    CategoryCoursesScreen(state::Container &container, const QString &title,
                          const std::optional<QList<qint64>> &universities, std::optional<qint64> layoutId,
                          std::optional<qint64> categoryId, const std::optional<QList<qint64>> &colleges,
                          const std::optional<QList<qint64>> &educationStages, QWidget *parent = nullptr)
        : StandInScreen(container, title,
                        QStringLiteral("%1; universities %2, section %3, category %4, colleges %5, stages %6")
                            .arg(title, describe(universities), describe(layoutId), describe(categoryId),
                                 describe(colleges), describe(educationStages)),
                        parent) {}
};
