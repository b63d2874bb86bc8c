#pragma once

#include <QLoggingCategory>

// The three console lines of the HTTP layer. Unlike Logger they print in
// every build, so they carry only method, status and path.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
