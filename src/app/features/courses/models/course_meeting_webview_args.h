#pragma once

#include <QString>

// Argument of "/course_meeting_webview".
struct CourseMeetingWebviewArgs {
    QString url;
    QString title;
};
