#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class DownloadedCourseDetailScreen : public StandInScreen {
    Q_OBJECT

public:
    DownloadedCourseDetailScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Downloaded course"), QStringLiteral("slug: %1").arg(slug), parent) {}
};
