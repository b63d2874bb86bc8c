#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

// Argument of "/course_video_player".
struct CourseVideoPlayerArgs {
    QString url; // a remote URL or the path of a downloaded file
    // Quality label to URL, in the order received; absent for downloaded files.
    std::optional<QList<std::pair<QString, QString>>> qualities;
};
