#pragma once

#include <optional>
#include <utility>
#include <QList>

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class CourseVideoPlayerScreen : public StandInScreen {
    Q_OBJECT

public:
    CourseVideoPlayerScreen(state::Container &container, const QString &url,
                            const std::optional<QList<std::pair<QString, QString>>> &qualities,
                            QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Video"),
                        url + (qualities ? QStringLiteral(" (%1 qualities)").arg(qualities->size()) : QString()),
                        parent) {}
};
