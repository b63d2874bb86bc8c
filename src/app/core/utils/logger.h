#pragma once

#include <QString>

// The app's one log, on the QLoggingCategory "norvelanta". It writes only in
// debug builds; in release builds both calls do nothing, so nothing the app
// handles can end up in a user's terminal or journal.
class Logger {
public:
    Logger() = delete;

    static void e(const QString &message);  // error level
    static void i(const QString &message);  // info level
};
