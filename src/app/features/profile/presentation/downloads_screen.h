#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class DownloadsScreen : public StandInScreen {
    Q_OBJECT

public:
    explicit DownloadsScreen(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Downloads"), QString(), parent) {}
};
