#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CourseMeetingWebviewScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseMeetingWebviewScreen(state::Container &container, const QString &url, const QString &title,
                               QWidget *parent = nullptr)
        : StandInScreen(container, title, QStringLiteral("%1: %2").arg(title, url), parent) {}
};
