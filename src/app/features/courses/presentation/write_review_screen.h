/*
 * Gives the write-review route a StandInScreen titled "Write a review" whose text names the course
 * slug.
 */
#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class WriteReviewScreen : public StandInScreen {
    Q_OBJECT

public:
    WriteReviewScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Write a review"), QStringLiteral("slug: %1").arg(slug), parent) {}
};
