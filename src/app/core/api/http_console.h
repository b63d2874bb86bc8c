#pragma once

#include <QLoggingCategory>
#include <QString>

// The three console lines of the HTTP layer, on the category
// "norvelanta.http". Like Logger they print only in debug builds, and carry
// only method, status and path.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)

inline void printHttpConsoleLine([[maybe_unused]] const QString &line)
{
#ifndef NDEBUG
    qCInfo(lcHttp).noquote() << line;
#endif
}
